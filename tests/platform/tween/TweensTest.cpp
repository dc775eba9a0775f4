// Tweens: exact end values, loop and ping-pong positions, "from" starts, the real-time clock, delays,
// ownership by the object, and completion callbacks that start tweens or destroy their object.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {
// Starts tweens on the objects of a fresh engine, steps it by a fixed frame length and reads back
// positions, scales and rotations at chosen moments. End values are mostly compared exactly, while
// values that lie midway or pass through rotation maths get a tolerance. The tests also follow a
// tween's life through its id, the engine's tween count, completion callbacks and the trace, which
// together tell a tween that completed from one that was stopped or replaced.
constexpr double kFrame = 1.0 / 64;  // exact in binary, so chosen moments fall on frame boundaries

void run(Engine& e, double seconds, double frame = kFrame) {
    // Rounded, not truncated: a quotient that comes out a hair below a whole number would
    // otherwise lose a frame. At the default length 0.25 s is 16 frames.
    const long frames = std::lround(seconds / frame);
    for (long i = 0; i < frames; ++i) e.frame(frame);
}

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}  // namespace

TEST(Easing, CurvesStartAtZeroAndEndAtOne) {
    const Easing curves[] = {ease::linear, ease::outExpo,   ease::inExpo,   ease::inOutExpo, ease::outQuad,
                             ease::inQuad, ease::inOutQuad, ease::outCubic, ease::inOutSine, ease::outBack};
    for (Easing f : curves) {
        // Both ends are compared exactly because a tween's end value depends on it. The usual
        // outExpo formula, 1 - 2^(-10t), gives about 0.999 at t = 1, so such a curve needs its end
        // handled apart.
        EXPECT_EQ(f(0.f), 0.f);
        EXPECT_EQ(f(1.f), 1.f);
        EXPECT_GT(f(0.5f), 0.f);
    }
}

TEST(Tweens, EndExactlyOnTheirValuesAndCompleteOnce) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        TweenId (*start)(Tweens&, Object&, TweenArgs);
        // Components left out of the value are not driven: {.x = 480.3f} leaves y and z at 2 and
        // 3.
        PartialVec3 value;
        Vec3 (*read)(const Object&);
        Vec3 expected;  // the object starts at position (1, 2, 3), scale (1, 1, 1), no rotation
    };
    auto position = [](const Object& o) { return o.position(); };
    auto scale = [](const Object& o) { return o.localScale(); };
    // A "to" case ends on the value it is given. A "from" case starts there and ends on what the
    // object had before the call, so a move from y = 0.7 ends on y = 2. A shake ends on the scale
    // it started with.
    const Case cases[] = {
        {"move to",
         [](Tweens& t, Object& o, TweenArgs a) { return t.moveTo(o, std::move(a)); },
         PartialVec3::of({0.1f, -7.3f, 12.7f}),
         position,
         {0.1f, -7.3f, 12.7f}},
        {"move to along x only",
         [](Tweens& t, Object& o, TweenArgs a) { return t.moveTo(o, std::move(a)); },
         {.x = 480.3f},
         position,
         {480.3f, 2, 3}},
        {"move from y",
         [](Tweens& t, Object& o, TweenArgs a) { return t.moveFrom(o, std::move(a)); },
         {.y = 0.7f},
         position,
         {1, 2, 3}},
        {"scale to",
         [](Tweens& t, Object& o, TweenArgs a) { return t.scaleTo(o, std::move(a)); },
         PartialVec3::of({0.3f, 2.9f, 1.1f}),
         scale,
         {0.3f, 2.9f, 1.1f}},
        {"scale from",
         [](Tweens& t, Object& o, TweenArgs a) { return t.scaleFrom(o, std::move(a)); },
         PartialVec3::of({6, 6, 1}),
         scale,
         {1, 1, 1}},
        {"shake scale",
         [](Tweens& t, Object& o, TweenArgs a) { return t.shakeScale(o, std::move(a)); },
         {.x = 0.15f},
         scale,
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Object& o = engine.createObject("o");
        o.setPosition({1, 2, 3});
        int completed = 0;
        TweenId id = c.start(engine.tweens(), o,
                             {.value = c.value, .duration = 0.8f, .onComplete = [&] { ++completed; }});
        // The id is needed again below, and without a tween the later checks would mean nothing,
        // so the test stops here if the start was refused.
        ASSERT_NE(id, kNoTween);
        // 1/60 s frames never land on 0.8 s exactly in binary; the tween must still end on its value.
        run(engine, 1.0, 1.0 / 60);
        EXPECT_EQ(c.read(o), c.expected);
        // The run goes on for about a dozen frames after the tween's end, so a second call of the
        // callback would show up here.
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(engine.tweens().isRunning(id));
        EXPECT_EQ(engine.tweens().count(), 0u);
    }
}

TEST(Tweens, LocalMovesAndTurnsEndOnTheirValuesUnderAMovedParent) {
    Engine engine;
    Object& parent = engine.createObject("parent");
    parent.setPosition({10, 0, 0});
    // The parent is both moved and turned, so local and world positions differ and a tween in the
    // wrong space would miss its value.
    parent.setRotation(eulerDegrees(0, 90, 0));
    Object& o = engine.createObject("o", &parent);
    engine.tweens().moveTo(
        o, {.value = PartialVec3::of({0, 1, 2}), .duration = 0.5f, .space = TweenSpace::Local});
    Object& spinner = engine.createObject("spinner");
    engine.tweens().rotateBy(spinner, {.value = {.z = 90}, .duration = 0.5f});
    run(engine, 0.75, 1.0 / 60);
    // Compared exactly, which leaves no room for rounding from a trip through the parent's
    // rotation.
    EXPECT_EQ(o.localPosition(), Vec3(0, 1, 2));
    // The spinner starts unrotated, so turning by 90 degrees also ends at 90.
    expectNear(toEulerDegrees(spinner.rotation()), {0, 0, 90});
}

TEST(Tweens, LoopRestartsAndPingPongTurnsBack) {
    // y scale from 1.25 back to 1 over 1 s, linear so the positions read plainly.
    struct Case {
        LoopType loop;
        double at;
        float y;
    };
    // At 1.75 s the loop is three quarters through its second round: 1.25 - 0.75 * 0.25 = 1.0625.
    // At 1.25 s the ping-pong is a quarter of the way back up: 1 + 0.25 * 0.25 = 1.0625. On a
    // whole second the loop already shows the start of the next round, 1.25, not the end value 1.
    const Case cases[] = {
        {LoopType::Loop, 0.25, 1.1875f},     {LoopType::Loop, 1.0, 1.25f},
        {LoopType::Loop, 1.75, 1.0625f},     {LoopType::Loop, 3.0, 1.25f},
        {LoopType::PingPong, 0.25, 1.1875f}, {LoopType::PingPong, 1.0, 1.f},
        {LoopType::PingPong, 1.25, 1.0625f}, {LoopType::PingPong, 2.0, 1.25f},
        {LoopType::PingPong, 2.5, 1.125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.loop)) + " at " + std::to_string(c.at));
        Engine engine;
        Object& o = engine.createObject("text");
        // The x of 2 is not part of the tween and must survive each restart.
        o.setLocalScale({2, 1, 1});
        bool completed = false;
        engine.tweens().scaleFrom(
            o,
            {.value = {.y = 1.25f}, .duration = 1, .easing = ease::linear, .loop = c.loop, .onComplete = [&] {
                 completed = true;
             }});
        // All the moments in the table are multiples of 1/64 s, so the clock stands exactly on the
        // turning points.
        run(engine, c.at);
        EXPECT_NEAR(o.localScale().y, c.y, 1e-5f);
        EXPECT_EQ(o.localScale().x, 2.f);
        EXPECT_FALSE(completed);  // looping tweens run until their object goes
        EXPECT_EQ(engine.tweens().count(), 1u);
    }
}

TEST(Tweens, FromTweensJumpToTheStartAtOnceAndHoldItThroughTheDelay) {
    Engine engine;
    Object& dialog = engine.createObject("dialog");
    dialog.setPosition({0, 0, 0});
    engine.tweens().moveFrom(dialog, {.value = {.x = 1280}, .duration = 2, .delay = 0.5f});
    EXPECT_EQ(dialog.position(), Vec3(1280, 0, 0));  // in the call, before any frame
    Object& marker = engine.createObject("marker");
    marker.setLocalScale({1, 2, 3});
    engine.tweens().scaleFrom(marker, {.value = PartialVec3::of({6, 7, 3}), .duration = 0.8f});
    EXPECT_EQ(marker.localScale(), Vec3(6, 7, 3));
    // Half of the dialog's delay has passed, so it has to be at its starting value still.
    run(engine, 0.25);
    EXPECT_EQ(dialog.position(), Vec3(1280, 0, 0));
    // 2.75 s in all, past the 0.5 s delay and the 2 s move, so both objects are back where they
    // were before their calls.
    run(engine, 2.5);
    EXPECT_EQ(dialog.position(), Vec3(0, 0, 0));
    EXPECT_EQ(marker.localScale(), Vec3(1, 2, 3));
}

TEST(Tweens, DelayedMoveStartsFromWhereTheObjectIsWhenTheDelayEnds) {
    Engine engine;
    Object& ball = engine.createObject("ball");
    engine.tweens().moveTo(
        ball, {.value = PartialVec3::of({4, 0, 0}), .duration = 0.5f, .delay = 0.5f, .easing = ease::linear});
    run(engine, 0.25);
    EXPECT_EQ(ball.position(), Vec3(0, 0, 0));
    // The start must be read when the delay ends. From 2, half of the move gives 3; a start
    // remembered from the call would be 0 and give 2.
    ball.setPosition({2, 0, 0});  // moved by something else during the delay
    run(engine, 0.5);             // 0.25 s into the move
    expectNear(ball.position(), {3, 0, 0});
    run(engine, 0.25);
    EXPECT_EQ(ball.position(), Vec3(4, 0, 0));
}

TEST(Tweens, RealTimeTweenIgnoresTheTimeScale) {
    Engine engine;
    engine.time().setTimeScale(0);
    Object& button = engine.createObject("button");
    Object& coin = engine.createObject("coin");
    int spun = 0;
    engine.tweens().rotateBy(
        button, {.value = {.z = 360}, .duration = 2, .realTime = true, .onComplete = [&] { ++spun; }});
    // The same kind of tween on game time, as a control: it must not move while the button turns.
    engine.tweens().rotateBy(coin, {.value = {.z = 90}, .duration = 2});
    run(engine, 1);
    // The button is 1 s into 2 s. No easing was passed, so the expected angle also fixes outExpo
    // as the default curve.
    expectNear(toEulerDegrees(button.rotation()), {0, 0, 360 * ease::outExpo(0.5f)}, 1e-2f);
    run(engine, 1.5);
    EXPECT_EQ(spun, 1);
    // A quaternion and its negative are the same rotation, and a full turn may end on either,
    // hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(button.rotation(), identityRotation())), 1.f, 1e-6f);  // one full turn
    EXPECT_EQ(coin.rotation(), identityRotation());  // game time stood still
}

TEST(Tweens, StopWhenTheirObjectIsDeactivatedOrDestroyedAndDoNotResume) {
    struct Case {
        const char* name;
        void (*stop)(Engine&, Object&);
    };
    const Case cases[] = {
        {"deactivate", [](Engine&, Object& o) { o.setActive(false); }},
        {"deactivate parent", [](Engine&, Object& o) { o.parent()->setActive(false); }},
        {"destroy parent", [](Engine& e, Object& o) { e.destroy(o.parent()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Object& parent = engine.createObject("p");
        Object& o = engine.createObject("o", &parent);
        bool completed = false;
        TweenId move = engine.tweens().moveTo(
            o, {.value = {.x = 5}, .duration = 1, .onComplete = [&] { completed = true; }});
        // A second tween on another property of the same object, so that stopping has to find more
        // than one.
        engine.tweens().shakeScale(o, {.value = {.x = 1}, .duration = 1});
        Object& other = engine.createObject("other");
        engine.tweens().moveTo(other, {.value = {.x = 5}, .duration = 1});
        run(engine, 0.25);
        // Read before the stop, since one of the cases destroys the object.
        const float stoppedAt = o.position().x;
        c.stop(engine, o);
        EXPECT_FALSE(engine.tweens().isRunning(move));
        // Of three tweens, the two on the stopped object are gone at once, without a frame in
        // between.
        EXPECT_EQ(engine.tweens().count(), 1u);  // the other object's tween goes on
        if (!o.destroyed()) {
            parent.setActive(true);
            o.setActive(true);
            // Longer than the whole 1 s move, so a tween that resumed would have reached 5.
            run(engine, 2);
            EXPECT_EQ(o.position().x, stoppedAt);
            // The object's tween counter is back to zero: a fresh tween runs and deactivation stops it.
            engine.tweens().moveTo(o, {.value = {.x = 9}, .duration = 0.5f});
            EXPECT_EQ(engine.tweens().count(), 1u);
            o.setActive(false);
            EXPECT_EQ(engine.tweens().count(), 0u);
        }
        // Checked for the destroyed object as well: being stopped does not count as completing.
        EXPECT_FALSE(completed);
    }
}

TEST(Tweens, TweenOnAHiddenObjectStartsWhenItIsShown) {
    Engine engine;
    // Created inactive, which makes its child inactive in the hierarchy too.
    Object& dialog = engine.createObject("dialog", nullptr, false);
    Object& offer = engine.createObject("offer", &dialog);
    engine.tweens().scaleFrom(offer, {.value = PartialVec3::of({1.5f, 1.5f, 1.5f}),
                                      .duration = 2,
                                      .easing = ease::linear,
                                      .loop = LoopType::Loop});
    run(engine, 1);
    EXPECT_EQ(offer.localScale(), Vec3(1.5f));  // waiting, holding its starting value
    dialog.setActive(true);
    // The extra frame is the one that starts the clock. After it, 1 s of 2 s is half of the way
    // from 1.5 to 1, which is 1.25.
    run(engine, 1 + kFrame);  // its clock starts in the first frame that sees it active
    expectNear(offer.localScale(), Vec3(1.25f));
}

TEST(Tweens, NewTweenReplacesTheOneDrivingTheSameProperty) {
    Engine engine;
    Object& dialog = engine.createObject("dialog");
    int slideIns = 0;
    engine.tweens().moveFrom(dialog,
                             {.value = {.x = 1000}, .duration = 2, .onComplete = [&] { ++slideIns; }});
    engine.tweens().rotateBy(dialog, {.value = {.z = 90}, .duration = 1});
    run(engine, 0.5);
    // Position counts as one property: a move along y replaces the slide-in along x, though they
    // share no axis.
    engine.tweens().moveTo(dialog, {.value = {.y = -500}, .duration = 1});
    // The new move leaves x alone, so this is where x must stay, somewhere between 1000 and 0.
    const float x = dialog.position().x;
    run(engine, 2);
    EXPECT_EQ(slideIns, 0);
    EXPECT_EQ(dialog.position(), Vec3(x, -500, 0));             // the slide-in stopped where it was
    expectNear(toEulerDegrees(dialog.rotation()), {0, 0, 90});  // the turn was not replaced
}

TEST(Tweens, CompletionCallbackMayDestroyTheObjectAndStartNewTweens) {
    Engine engine;
    Object& dialog = engine.createObject("dialog");
    // Becomes false once the object is destroyed, so it can be tested after the plain reference
    // has become unusable.
    ObjectRef dialogRef = dialog;
    Object& next = engine.createObject("next");
    int calls = 0;
    engine.tweens().scaleFrom(dialog, {.value = {.x = 3}, .duration = 1});  // still running when it goes
    // The callback runs while the engine is working through its tweens. It removes the dialog's
    // other tween and adds many new ones, so an element of the list must not be relied on across
    // the call.
    engine.tweens().moveTo(
        dialog, {.value = {.x = -10}, .duration = 0.5f, .onComplete = [&] {
                     ++calls;
                     engine.destroy(dialog);
                     for (int i = 0; i < 200; ++i)  // enough to move the tween list
                         engine.tweens().moveTo(next, {.value = {.y = float(i)}, .duration = 0.5f});
                     engine.tweens().rotateBy(next, {.value = {.z = 90}, .duration = 0.5f});
                 }});
    run(engine, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(dialogRef);
    EXPECT_EQ(engine.tweens().count(), 0u);
    // Each move replaces the one before it, so the last, with i = 199, decides the position. The
    // turn drives another property and finishes beside it.
    EXPECT_EQ(next.position(), Vec3(0, 199, 0));
    expectNear(toEulerDegrees(next.rotation()), {0, 0, 90});
}

TEST(Tweens, ShakeSwingsWithinItsAmountAndRepeatsExactly) {
    // Each call builds its own engine and object, so two calls share no state that could make them
    // agree or differ.
    auto trace = [] {
        Engine engine;
        Object& text = engine.createObject("text");
        engine.tweens().shakeScale(text, {.value = {.x = 0.15f}, .duration = 1});
        std::vector<float> xs;
        // 64 frames of 1/64 s are exactly the duration, so the last sample is the end of the
        // shake.
        for (int i = 0; i < 64; ++i) {
            engine.frame(kFrame);
            xs.push_back(text.localScale().x);
            EXPECT_EQ(text.localScale().y, 1.f);
        }
        return xs;
    };
    std::vector<float> a = trace();
    float widest = 0;
    for (float x : a) widest = std::max(widest, std::abs(x - 1.f));
    // A lower bound as well, since a shake that never moved would pass the upper one.
    EXPECT_GT(widest, 0.05f);
    EXPECT_LE(widest, 0.15f);
    EXPECT_EQ(a.back(), 1.f);
    // Exact equality of all the samples: the swing may not depend on a random seed or on the wall
    // clock.
    EXPECT_EQ(a, trace());
}

TEST(Tweens, TemplatesCannotBeTweened) {
    Engine engine;
    Object& coin = engine.createTemplate("coin");
    // Refused with kNoTween, and no entry is left behind in the tween list.
    EXPECT_EQ(engine.tweens().moveTo(coin, {.value = {.x = 1}}), kNoTween);
    EXPECT_EQ(engine.tweens().count(), 0u);
}

// While the trace is on, each tween reports its start and how it ended: run to its end, stopped,
// replaced by a newer tween of the same property, or gone with its object.
TEST(Tweens, TheTraceSeesEachStartAndHowItEnded) {
    Engine e;
    e.trace().setKeepInMemory(true);
    Object& lamp = e.createObject("Lamp");
    Object& door = e.createObject("Door");
    Object& dust = e.createObject("Dust");
    TweenArgs quick;
    // The same value serves as a target for moveTo, as a start for scaleFrom and as an angle for
    // rotateBy.
    quick.value = PartialVec3::of(Vec3(0, 1, 0));
    quick.duration = 0.25f;
    e.tweens().moveTo(lamp, quick);                             // completes
    const TweenId stopped = e.tweens().scaleFrom(door, quick);  // stopped
    e.tweens().rotateBy(dust, quick);                           // goes with its object
    e.tweens().stop(stopped);
    e.tweens().moveTo(door, quick);  // replaced by the next one
    e.tweens().moveFrom(door, quick);
    e.destroy(dust);
    // Twice the duration, so the two tweens that are left, on the lamp and the door, both
    // complete.
    run(e, 0.5);

    std::vector<std::string> seen;
    // The trace may hold other kinds of events, so the two tween kinds are picked out in the order
    // they were recorded.
    for (const TraceEvent& t : e.trace().events()) {
        if (t.kind == "tween_start")
            seen.push_back("start " + t.data["object"].get<std::string>() + " " +
                           t.data["tween"].get<std::string>());
        if (t.kind == "tween_end")
            seen.push_back("end " + t.data["object"].get<std::string>() + " " +
                           t.data["tween"].get<std::string>() + " " + t.data["how"].get<std::string>());
    }
    // A replaced tween reports its end before its successor reports its start. Going with its
    // object is reported as "stopped", the same word as for an explicit stop.
    EXPECT_EQ(seen, (std::vector<std::string>{"start Lamp moveTo", "start Door scaleFrom",
                                              "start Dust rotateBy", "end Door scaleFrom stopped",
                                              "start Door moveTo", "end Door moveTo replaced",
                                              "start Door moveFrom", "end Dust rotateBy stopped",
                                              "end Lamp moveTo completed", "end Door moveFrom completed"}));
    // Off, the tweens run the same and nothing is made for the trace.
    e.trace().setKeepInMemory(false);
    // Switching off is followed by a clear, so that events kept from the first part are not
    // mistaken for new ones.
    e.trace().clear();
    e.tweens().moveTo(lamp, quick);
    run(e, 0.5);
    EXPECT_TRUE(e.trace().events().empty());
    expectNear(lamp.position(), Vec3(0, 1, 0));
}
