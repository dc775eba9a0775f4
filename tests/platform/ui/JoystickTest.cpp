// The joystick under a pointer and under the keyboard: the same drag and release events and axes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Joystick.h"
#include "platform/ui/UiTestScene.h"

using namespace platform;
using platform::testing::UiTestScene;

namespace {
struct JoystickScene : UiTestScene {
    Object& stickObject = element("JoyStick", nullptr, {0, 0}, {240, 240}, {200, 200});
    Joystick& stick = stickObject.addComponent<Joystick>();
    int drags = 0;
    int rimDrags = 0;
    int releases = 0;

    JoystickScene() {
        stick.movementRange = 100;
        stick.onDrag = [this](const Joystick& j) {
            ++drags;
            if (j.atRim()) ++rimDrags;
        };
        stick.onRelease = [this](const Joystick& j) {
            ++releases;
            EXPECT_EQ(j.axes(), Vec2(0, 0));  // re-centred before the event
        };
    }
    Vec2 axes() { return {input().axis("Horizontal"), input().axis("Vertical")}; }
};

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
}
}  // namespace

TEST(Joystick, PointerDragMovesTheAxesAndReleaseZeroesThem) {
    JoystickScene s;
    s.ui().setScreenSize(2560, 1440);  // two screen pixels per reference pixel
    const Vec2 rest = s.centreOf(s.stickObject);

    s.input().pointerDown(3, rest + Vec2(100, 0));  // 50 reference pixels right
    s.frame();
    expectNear(s.axes(), {0.5f, 0});
    EXPECT_EQ(s.drags, 1);
    EXPECT_EQ(s.rimDrags, 0);

    s.input().pointerMove(3, rest + Vec2(0, -600));  // far past the rim, the pointer is still captured
    s.frame();
    expectNear(s.axes(), {0, -1});
    EXPECT_EQ(s.rimDrags, 1);
    expectNear(s.stick.knobOffset(), {0, -100});

    s.input().pointerDown(4, rest);  // a second finger does not take the stick
    s.input().pointerUp(4, rest);
    s.frame();
    expectNear(s.axes(), {0, -1});

    s.input().pointerUp(3, rest + Vec2(0, -600));
    s.frame();
    expectNear(s.axes(), {0, 0});
    EXPECT_EQ(s.releases, 1);
    EXPECT_EQ(s.drags, 2);

    s.stick.drag({30, 40});  // from code, as a scenario does
    s.stick.release();
    EXPECT_EQ(s.releases, 2);
    expectNear(s.axes(), {0, 0});
}

TEST(Joystick, KeyboardDrivesItLikeADragAndShiftHoldsItAtTheRim) {
    JoystickScene s;
    s.input().keyDown(Key::D);
    s.frame();
    expectNear(s.axes(), {1, 0});
    EXPECT_EQ(s.drags, 1);
    EXPECT_EQ(s.rimDrags, 0);  // walking, not at the rim

    s.input().keyDown(Key::W);
    s.frame();
    const float d = std::sqrt(0.5f);
    expectNear(s.axes(), {d, d});
    EXPECT_EQ(s.rimDrags, 0);

    s.input().keyDown(Key::Shift);
    s.frame();
    expectNear(s.axes(), {d, d});  // the knob stays at the rim
    EXPECT_EQ(s.rimDrags, 1);
    EXPECT_EQ(s.drags, 3);

    s.input().keyUp(Key::D);
    s.input().keyUp(Key::W);
    s.frame();
    expectNear(s.axes(), {0, 0});
    EXPECT_EQ(s.releases, 1);

    // Released from code while a key is down: like a lifted finger, the key must come up first.
    s.input().keyDown(Key::Left);
    s.frame();
    s.stick.release();
    s.frame();
    expectNear(s.axes(), {0, 0});
    s.input().keyUp(Key::Left);
    s.frame();
    s.input().keyDown(Key::Left);
    s.frame();
    expectNear(s.axes(), {-1, 0});

    // Hiding the held joystick releases it; a hidden joystick reads zero and is not driven.
    const int releases = s.releases;
    s.stickObject.setActive(false);
    EXPECT_EQ(s.releases, releases + 1);
    s.frame();
    expectNear(s.axes(), {0, 0});
}
