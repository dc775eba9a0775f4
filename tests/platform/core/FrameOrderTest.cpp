// Pins the order of the frame and of the component hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/sequence/Sequence.h"

using namespace platform;

namespace {
// The hooks have no other way to reach a test's local log, so each test points this at its own
// vector before making objects. It is set back to null at the end, so nothing noted after that,
// such as while the engine goes, reaches a vector of a finished test.
std::vector<std::string>* gLog = nullptr;
void note(std::string s) {
    if (gLog) gLog->push_back(std::move(s));
}

class Recorder : public ComponentOf<Recorder> {
  public:
    std::string id;
    explicit Recorder(std::string i = "") : id(std::move(i)) {
        setTicks(tick::kUpdate | tick::kLateUpdate | tick::kPhysicsStep);
    }
    void onCreate() override { note(id + ".create"); }
    void onEnable() override { note(id + ".enable"); }
    void start() override {
        note(id + ".start");
        // The body runs at once up to its first wait, which is why seq-begin follows start
        // directly, ahead of the physics step.
        startSequence(Waits());
    }
    void update() override { note(id + ".update"); }
    void lateUpdate() override { note(id + ".late"); }
    void physicsStep() override { note(id + ".fixed"); }
    void onDisable() override { note(id + ".disable"); }
    void onDestroy() override { note(id + ".destroy"); }

    Sequence Waits() {
        note(id + ".seq-begin");
        // A wait of zero still gives way: it resumes in the next frame, between update and
        // lateUpdate, not later in the frame that began it.
        co_await waitSeconds(0);
        note(id + ".seq-zero");
        co_await endOfFrame();
        note(id + ".seq-endframe");
    }
};

class Drawer : public Presenter {
  public:
    void draw(Engine&) override { note("draw"); }
};
}  // namespace

TEST(FrameOrder, HooksRunInTheFrameOrder) {
    std::vector<std::string> log;
    gLog = &log;
    Engine engine;
    Drawer drawer;
    engine.setPresenter(&drawer);

    Object& o = engine.createObject("a");
    o.addComponent<Recorder>("a");
    EXPECT_EQ(log, (std::vector<std::string>{"a.create", "a.enable"}));  // at once, inside addComponent
    log.clear();

    engine.frame(0.02);  // one physics step is due
    EXPECT_EQ(log,
              (std::vector<std::string>{"a.start", "a.seq-begin", "a.fixed", "a.update", "a.late", "draw"}));
    log.clear();

    engine.frame(0.01);  // no physics step; the zero wait resumes now, then the end-of-frame wait
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "a.seq-zero", "a.late", "draw", "a.seq-endframe"}));
    log.clear();

    engine.destroy(o);
    // Both hooks run inside destroy, for the log is read before another frame is played.
    EXPECT_EQ(log, (std::vector<std::string>{"a.disable", "a.destroy"}));
    log.clear();
    engine.frame(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"draw"}));
    gLog = nullptr;
}

TEST(FrameOrder, ObjectsCreatedDuringAPassWaitForTheNextFrame) {
    std::vector<std::string> log;
    gLog = &log;
    Engine engine;
    struct Spawner : ComponentOf<Spawner> {
        Spawner() { setTicks(tick::kUpdate); }
        bool done = false;
        void update() override {
            note("spawner.update");
            if (done) return;
            done = true;
            engine().createObject("b").addComponent<Recorder>("b");
        }
    };
    engine.createObject("s").addComponent<Spawner>();
    engine.frame(0.01);
    // Only create and enable run inside the spawner's update. The late pass of this same frame is
    // still to come, yet b.late is absent: b joins the passes from the next frame on.
    EXPECT_EQ(log, (std::vector<std::string>{"spawner.update", "b.create", "b.enable"}));
    log.clear();
    engine.frame(0.01);
    // The two frames of 0.01 add up to the 0.02 of one physics step, so b.fixed falls in this one.
    // No presenter is set, hence no draw.
    EXPECT_EQ(log, (std::vector<std::string>{"b.start", "b.seq-begin", "b.fixed", "spawner.update",
                                             "b.update", "b.late"}));
    gLog = nullptr;
}

TEST(FrameOrder, InactiveObjectRunsCreateWhenFirstActivated) {
    std::vector<std::string> log;
    gLog = &log;
    Engine engine;
    // The false makes the parent inactive. The child is not switched off itself, but it counts as
    // inactive through its parent.
    Object& parent = engine.createObject("p", nullptr, false);
    Object& child = engine.createObject("c", &parent);
    child.addComponent<Recorder>("c");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(engine.find("c"), nullptr);
    parent.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.create", "c.enable"}));
    EXPECT_EQ(engine.find("c"), &child);
    log.clear();
    parent.setActive(false);
    parent.setActive(true);
    // Create runs once in a component's life; a later activation brings only enable.
    EXPECT_EQ(log, (std::vector<std::string>{"c.disable", "c.enable"}));
    gLog = nullptr;
}
