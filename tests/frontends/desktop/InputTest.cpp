// Real input reaches the interface: a mouse click presses a button, a drag moves the joystick.
#include <gtest/gtest.h>

#include "DesktopFixture.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"

using namespace platform;

namespace desktop::testing {
namespace {

// Pushes SDL mouse, finger and key events into the queue and checks what a button or joystick
// makes of them once frames have run. Each test opens the window, builds a canvas with one
// control, runs a frame, then alternates events and frames, since a pushed event has no effect
// until a frame handles it. Elements are placed from the bottom left but events count from the top
// left, so in the 240-pixel window a height h is row 240 - h.
class Counter : public ComponentOf<Counter> {
  public:
    int presses = 0;
    void Press() { ++presses; }
};

class InputTest : public DesktopTest {};

struct ClickCase {
    const char* name;
    int x, y;  // window pixels, from the top left
    int presses;
};
// DesktopTest is a plain test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class ButtonClick : public DesktopTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClick, AMouseClickReachesTheBoundOperationOnlyOnTheButton) {
    open();
    Object& c = canvas();
    auto& counter = c.addComponent<Counter>();
    // A 100 x 40 button centred at (160, 60) from the bottom left: window rows 80..120 from the top.
    Object& b = element(c, "Button", {160, 60}, {100, 40});
    b.addComponent<Image>();
    b.addComponent<Button>().bind("Press", counter, &Counter::Press);
    frames();

    mouse(SDL_MOUSEBUTTONDOWN, GetParam().x, GetParam().y);
    mouse(SDL_MOUSEBUTTONUP, GetParam().x, GetParam().y);
    frames(2);
    EXPECT_EQ(counter.presses, GetParam().presses);
}

// Row 180 is 240 - 180 = 60 from the bottom, the button's centre. Row 120 is 120 from the bottom,
// 40 above the button's top edge at 80, so nothing is pressed.
INSTANTIATE_TEST_SUITE_P(Places, ButtonClick,
                         ::testing::Values(ClickCase{"OnTheButton", 160, 180, 1},
                                           ClickCase{"BesideIt", 160, 120, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, AMouseDragMovesTheJoystickAxesAndReleaseCentresThem) {
    open();
    Object& c = canvas();
    auto& stick = element(c, "Joystick", {100, 100}, {160, 160}).addComponent<Joystick>();
    stick.movementRange = 100;
    frames();

    // From the centre (window 100, 140) 60 right and 40 up.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 140);
    frames();
    mouse(SDL_MOUSEMOTION, 160, 100);
    frames();
    // Offsets are divided by movementRange: 60 / 100 = 0.6 across, and from row 140 up to row 100
    // is 40 / 100 = 0.4, positive although the row number falls.
    EXPECT_NEAR(engine_.input().axis("Horizontal"), 0.6f, 0.02f);
    EXPECT_NEAR(engine_.input().axis("Vertical"), 0.4f, 0.02f);

    mouse(SDL_MOUSEBUTTONUP, 160, 100);
    frames();
    // Compared exactly: release must bring the axes to zero, not merely near it.
    EXPECT_EQ(engine_.input().axis("Horizontal"), 0.f);
    EXPECT_EQ(engine_.input().axis("Vertical"), 0.f);
}

TEST_F(InputTest, AFingerDragsTheJoystickAsTheMouseDoes) {
    open();
    Object& c = canvas();
    auto& stick = element(c, "Joystick", {100, 100}, {160, 160}).addComponent<Joystick>();
    stick.movementRange = 100;
    frames();

    // Fingers report fractions of the window: (100, 140) and then 50 to the left, 50 down.
    finger(SDL_FINGERDOWN, 100.f / 320.f, 140.f / 240.f);
    frames();
    finger(SDL_FINGERMOTION, 50.f / 320.f, 190.f / 240.f);
    frames();
    // 50 / 100 each way, both negative: left of the centre, and lower on screen because row 190
    // lies below row 140.
    EXPECT_NEAR(engine_.input().axis("Horizontal"), -0.5f, 0.02f);
    EXPECT_NEAR(engine_.input().axis("Vertical"), -0.5f, 0.02f);
}

TEST_F(InputTest, TheRightArrowDrivesTheJoystickRight) {
    open();
    Object& c = canvas();
    // movementRange keeps its default here, so the test asks only for a clear push to the right
    // and not for an exact value.
    element(c, "Joystick", {100, 100}, {160, 160}).addComponent<Joystick>();
    frames();

    key(SDL_KEYDOWN, SDLK_RIGHT);
    frames();
    EXPECT_GT(engine_.input().axis("Horizontal"), 0.5f);
    EXPECT_EQ(engine_.input().axis("Vertical"), 0.f);
    key(SDL_KEYUP, SDLK_RIGHT);
    frames();
    EXPECT_EQ(engine_.input().axis("Horizontal"), 0.f);
}

}  // namespace
}  // namespace desktop::testing
