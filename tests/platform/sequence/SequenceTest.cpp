// Timed sequences: due times, the zero-wait rule, order against the update passes, cancellation and
// freeing of frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sequence/Sequence.h"

using namespace platform;

namespace {
// Runs small coroutines on a host component, steps an engine by hand and compares the host's log,
// whose timed entries carry the number of the frame they were written in. A guard object held in
// some coroutine bodies counts the frames still in memory, which tells a freed sequence from one
// that is merely never resumed. The count is shared by the whole test program, so a check for zero
// also relies on earlier sequences having let go of their guards.
struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    // Moves come through here too, so each destructor call has a matching increment.
    Counted(const Counted&) { ++alive; }
    ~Counted() { --alive; }
};

class Host : public ComponentOf<Host> {
  public:
    std::vector<std::string> log;
    // One wait object serves all the ticks, so its second has to run from each co_await, not from
    // its construction.
    Wait second{1.f};

    // The tag is taken by value to live in the coroutine frame; a reference to the caller's
    // temporary would dangle after the suspension.
    Sequence Timer(double seconds, std::string tag) {
        Counted guard;
        co_await waitSeconds(seconds);
        log.push_back(tag + "@" + std::to_string(engine().frameCount()));
    }
    Sequence Ticker(int remaining) {
        co_await second;
        log.push_back("tick" + std::to_string(remaining) + "@" + std::to_string(engine().frameCount()));
        if (remaining > 1) startSequence(Ticker(remaining - 1));  // a fresh copy of itself
    }
    Sequence DeactivateSelf() {
        Counted guard;
        log.push_back("before");
        object().setActive(false);
        log.push_back("still-running-until-suspension");
        co_await nextFrame();
        log.push_back("never");
    }
};
}  // namespace

TEST(Sequence, StartingRunsToTheFirstSuspensionAndDueTimesCountInGameTime) {
    Engine engine;
    Host& h = engine.createObject("h").addComponent<Host>();
    h.startSequence(h.Timer(0.1, "a"));
    h.startSequence(h.Timer(0.05, "b"));
    h.startSequence(h.Timer(0, "zero"));
    // Even a wait of 0 suspends, so nothing is logged before a frame runs.
    EXPECT_TRUE(h.log.empty());
    for (int i = 0; i < 10; ++i) engine.frame(1.0 / 60);
    // 0.05 s is reached in frame 3 and 0.1 s in frame 6 (clock summed from 1/60 s frames).
    EXPECT_EQ(h.log, (std::vector<std::string>{"zero@1", "b@3", "a@6"}));
}

TEST(Sequence, ZeroWaitStartedDuringTheSequencePassWaitsAFrame) {
    Engine engine;
    Host& h = engine.createObject("h").addComponent<Host>();
    engine.frame(0.02);
    h.startSequence(h.Ticker(3));
    engine.time().setTimeScale(1);
    // 50 frames of 0.02 s make one second: started after frame 1, the first tick falls in frame
    // 51, and the copy started there counts on from that frame to 101.
    for (int i = 0; i < 160; ++i) engine.frame(0.02);
    EXPECT_EQ(h.log, (std::vector<std::string>{"tick3@51", "tick2@101", "tick1@151"}));
}

TEST(Sequence, TimeScaleStopsSecondsButNotFrames) {
    Engine engine;
    Host& h = engine.createObject("h").addComponent<Host>();
    h.startSequence(h.Timer(0.05, "t"));
    engine.time().setTimeScale(0);
    for (int i = 0; i < 10; ++i) engine.frame(0.02);
    EXPECT_TRUE(h.log.empty());
    engine.time().setTimeScale(1);
    // Seconds at scale 0 do not count: frame 12 brings the clock to 0.04 s, short of 0.05, and
    // frame 13 to 0.06.
    for (int i = 0; i < 3; ++i) engine.frame(0.02);
    EXPECT_EQ(h.log, (std::vector<std::string>{"t@13"}));
}

TEST(Sequence, CancellationEndsForGoodAndFreesFrames) {
    struct Case {
        const char* name;
        void (*stop)(Engine&, Object&);
    };
    const Case cases[] = {
        {"deactivate", [](Engine&, Object& o) { o.setActive(false); }},
        {"deactivate parent", [](Engine&, Object& o) { o.parent()->setActive(false); }},
        {"destroy", [](Engine& e, Object& o) { e.destroy(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Object& parent = engine.createObject("p");
        Object& o = engine.createObject("o", &parent);
        Host& h = o.addComponent<Host>();
        h.startSequence(h.Timer(0.1, "t"));
        h.startSequence(h.Timer(0, "z"));
        EXPECT_EQ(Counted::alive, 2);
        c.stop(engine, o);
        // No frame has run since the stop, so the stopping call itself must free the coroutines.
        EXPECT_EQ(Counted::alive, 0);
        EXPECT_EQ(engine.sequences().liveCount(), 0u);
        if (!o.destroyed()) {
            // Which of the two is inactive depends on the case, so both are switched on.
            o.setActive(true);
            parent.setActive(true);
            for (int i = 0; i < 20; ++i) engine.frame(0.02);
            EXPECT_TRUE(h.log.empty());  // reactivation does not resume
        }
    }
}

TEST(Sequence, DisablingTheComponentAloneDoesNotStopIt) {
    Engine engine;
    Host& h = engine.createObject("h").addComponent<Host>();
    h.startSequence(h.Timer(0.02, "t"));
    h.setEnabled(false);
    for (int i = 0; i < 3; ++i) engine.frame(0.02);
    EXPECT_EQ(h.log.size(), 1u);
}

TEST(Sequence, DeactivatingItsOwnObjectEndsAtTheNextSuspension) {
    Engine engine;
    Host& h = engine.createObject("h").addComponent<Host>();
    h.startSequence(h.DeactivateSelf());
    // A running body cannot be freed; it goes at its co_await, before startSequence returns.
    EXPECT_EQ(Counted::alive, 0);
    h.object().setActive(true);
    for (int i = 0; i < 3; ++i) engine.frame(0.02);
    EXPECT_EQ(h.log, (std::vector<std::string>{"before", "still-running-until-suspension"}));
}

TEST(Sequence, SceneLoadEndsTheOldScenesSequences) {
    Engine engine;
    engine.scenes().registerScene("next", [](SceneBuild& b) { b.engine().createObject("fresh"); });
    Host& h = engine.createObject("h").addComponent<Host>();
    h.startSequence(h.Timer(1, "t"));
    engine.scenes().loadScene("next");
    // This 0.02 s cannot finish the 1 s wait, so the guard can only have gone with the old scene.
    // The reference h must not be used from here on.
    engine.frame(0.02);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_NE(engine.find("fresh"), nullptr);
    EXPECT_EQ(engine.find("h"), nullptr);
}
