// Rects keep their anchoring across screen sizes, and world moves (tweens) stay in screen pixels.
#include <gtest/gtest.h>

#include "platform/ui/UiTestScene.h"

using namespace platform;
using platform::testing::UiTestScene;

namespace {
void expectRect(const ScreenRect& r, ScreenRect want) {
    EXPECT_NEAR(r.x, want.x, 1e-3f);
    EXPECT_NEAR(r.y, want.y, 1e-3f);
    EXPECT_NEAR(r.width, want.width, 1e-3f);
    EXPECT_NEAR(r.height, want.height, 1e-3f);
}
}  // namespace

TEST(UiRect, AnchorsHoldAtEveryScreenSize) {
    UiTestScene s;
    Object& corner = s.ui().createElement("Corner", &s.canvas);
    auto& cornerRect = *corner.getComponent<UiRect>();
    cornerRect.setAnchors({1, 1}, {1, 1});
    cornerRect.setPivot({1, 1});
    cornerRect.setSizeDelta({100, 50});
    cornerRect.setAnchoredPosition({-10, -10});

    Object& bar = s.ui().createElement("Bar", &s.canvas);
    auto& barRect = *bar.getComponent<UiRect>();
    barRect.setAnchors({0, 0}, {1, 0});
    barRect.setPivot({0.5f, 0});
    barRect.setSizeDelta({-40, 60});
    barRect.setAnchoredPosition({0, 20});

    Object& icon = s.ui().createElement("Icon", &bar);
    auto& iconRect = *icon.getComponent<UiRect>();
    iconRect.setAnchors({0, 0.5f}, {0, 0.5f});
    iconRect.setPivot({0, 0.5f});
    iconRect.setSizeDelta({30, 30});
    iconRect.setAnchoredPosition({5, 0});

    struct Size {
        int w, h;
        float scale;  // 1280 x 720 matched half by width, half by height
    };
    for (Size size : {Size{1280, 720, 1.f}, Size{1920, 1080, 1.5f}, Size{2560, 1080, 1.7320508f}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        s.ui().setScreenSize(size.w, size.h);
        s.ui().layout();
        const float k = size.scale, w = static_cast<float>(size.w), h = static_cast<float>(size.h);
        expectRect(cornerRect.screenRect(), {w - 110 * k, h - 60 * k, 100 * k, 50 * k});
        expectRect(barRect.screenRect(), {20 * k, 20 * k, w - 40 * k, 60 * k});
        expectRect(iconRect.screenRect(), {25 * k, 35 * k, 30 * k, 30 * k});
        EXPECT_NEAR(cornerRect.anchoredPosition().x, -10, 1e-3f);
    }
}

TEST(UiRect, WorldPositionIsInScreenPixelsAndTweenMovesSurviveLayout) {
    UiTestScene s;
    Object& panel = s.stretched("Panel");
    Object& dialog = s.element("Dialog", &panel, {0.5f, 0.5f}, {400, 300});
    s.ui().layout();

    // A centred dialog rests at local (0, 0, 0), its centre at the screen centre.
    dialog.setLocalPosition({0, 0, 0});
    EXPECT_EQ(s.centreOf(dialog), Vec2(640, 360));

    // What a slide tween does: a world x of the screen width puts the centre on the right edge.
    dialog.setPosition({1280, dialog.position().y, 0});
    EXPECT_NEAR(s.centreOf(dialog).x, 1280, 1e-3f);

    // The move is kept through a resize, in reference pixels from the anchor.
    s.ui().setScreenSize(1920, 1080);
    s.ui().layout();
    EXPECT_NEAR(dialog.position().x, 960 + 640 * 1.5f, 1e-2f);
    EXPECT_NEAR(dialog.getComponent<UiRect>()->screenRect().width, 600, 1e-3f);
}

TEST(UiRect, ThePhonesSafeAreaKeepsControlsClearOfTheNotchWhileBackdropsReachTheEdges) {
    UiTestScene s;
    Object& stick = s.element("Joystick", nullptr, {0, 0}, {200, 200}, {120, 120});
    Object& pause = s.element("Pause", nullptr, {1, 1}, {80, 80}, {-60, -60});
    Object& dimming = s.stretched("Dimming");
    Object& card = s.stretched("Card", &dimming);  // stretched, but not over the canvas itself

    // A landscape phone, notch on the left, home indicator at the bottom (device pixels).
    s.ui().setScreenSize(2532, 1170);
    s.ui().setSafeArea({141, 141, 63, 0});
    s.ui().layout();
    const float w = 2532 - 282, h = 1170 - 63;
    const float k = std::exp2((std::log2(w / 1280.f) + std::log2(h / 720.f)) * 0.5f);
    expectRect(stick.getComponent<UiRect>()->screenRect(), {141 + 20 * k, 63 + 20 * k, 200 * k, 200 * k});
    expectRect(pause.getComponent<UiRect>()->screenRect(),
               {141 + w - 100 * k, 63 + h - 100 * k, 80 * k, 80 * k});
    expectRect(dimming.getComponent<UiRect>()->screenRect(), {0, 0, 2532, 1170});
    expectRect(card.getComponent<UiRect>()->screenRect(), {0, 0, 2532, 1170});

    // Insets that would leave less than half the screen are not taken; none gives the plain layout.
    for (Ui::SafeArea area : {Ui::SafeArea{700, 700, 0, 0}, Ui::SafeArea{}}) {
        s.ui().setSafeArea(area);
        s.ui().layout();
        const float plain = std::exp2((std::log2(2532 / 1280.f) + std::log2(1170 / 720.f)) * 0.5f);
        expectRect(stick.getComponent<UiRect>()->screenRect(),
                   {20 * plain, 20 * plain, 200 * plain, 200 * plain});
    }
}
