// The gamepad's focus: the d-pad moves it to the nearest button a player could press in that
// direction, A presses it, a ring shows it, and a pointer ends it.
#include <gtest/gtest.h>

#include "platform/input/TestPad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTestScene.h"

using namespace platform;
using platform::testing::UiTestScene;

namespace {

struct GridScene : UiTestScene {
    // A row of three, one above the middle that a panel covers, one above the right that is off.
    Button& left = button("Left", {-300, 0});
    Button& middle = button("Middle", {0, 0});
    Button& right = button("Right", {300, 0});
    Button& covered = button("Covered", {0, 200});
    Button& off = button("Off", {300, 200});
    int pressed = 0;
    TestPad pad{input()};

    GridScene() {
        Object& cover = element("Cover", nullptr, {0.5f, 0.5f}, {300, 120}, {0, 200});
        cover.addComponent<Image>();
        off.interactable = false;
        for (Button* b : {&left, &middle, &right, &covered, &off}) b->bind("Press", [this] { ++pressed; });
        frame();
    }
    Button& button(const char* name, Vec2 at) {
        Object& o = element(name, nullptr, {0.5f, 0.5f}, {160, 80}, at);
        o.addComponent<Image>();
        return o.addComponent<Button>();
    }
    void press(PadButton b) {
        pad.press(b);
        frame();
    }
};

TEST(PadFocus, TheDpadMovesToTheNearestReachableButtonAndAPressesIt) {
    GridScene s;
    EXPECT_EQ(s.ui().padFocus(), nullptr);
    const struct {
        PadButton step;
        Button* focus;
    } steps[] = {
        {PadButton::Right, &s.middle},  // the first press: the one nearest the middle of the screen
        {PadButton::Right, &s.right},  {PadButton::Right, &s.right},  // nothing further
        {PadButton::Up, &s.right},                                    // the one above is not interactable
        {PadButton::Left, &s.middle},  {PadButton::Up, &s.middle},    // the one above is covered
        {PadButton::Left, &s.left},    {PadButton::Down, &s.left},
    };
    for (const auto& step : steps) {
        s.press(step.step);
        EXPECT_EQ(s.ui().padFocus(), step.focus) << step.focus->object().name();
    }
    s.press(PadButton::A);
    EXPECT_EQ(s.pressed, 1);
    EXPECT_TRUE(s.ui().padPressedFocus());
    s.frame();
    EXPECT_FALSE(s.ui().padPressedFocus());

    // A ring of four edges around it, drawn last.
    const std::vector<DrawItem>& items = s.ui().drawList();
    ASSERT_GE(items.size(), 4u);
    const ScreenRect r = s.left.getComponent<UiRect>()->screenRect();
    EXPECT_EQ(items.back().object, &s.left.object());
    EXPECT_FLOAT_EQ(items[items.size() - 4].rect.y, r.y - 4);

    // A pointer going down ends the focus; A then presses nothing.
    s.input().pointerDown(0, {5, 5});
    s.input().pointerUp(0, {5, 5});
    s.frame();
    EXPECT_EQ(s.ui().padFocus(), nullptr);
    s.press(PadButton::A);
    EXPECT_EQ(s.pressed, 1);
}

TEST(PadFocus, GoesWhenItsButtonGoes) {
    GridScene s;
    s.press(PadButton::Left);
    ASSERT_EQ(s.ui().padFocus(), &s.middle);
    s.middle.object().setActive(false);
    s.frame();
    EXPECT_EQ(s.ui().padFocus(), nullptr);
    s.press(PadButton::A);
    EXPECT_EQ(s.pressed, 0);
}

}  // namespace
