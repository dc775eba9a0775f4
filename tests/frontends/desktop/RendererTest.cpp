// What the renderer puts on screen: lit shapes, lights that reach nothing, text inside its rect.
#include <gtest/gtest.h>

#include <algorithm>

#include "DesktopFixture.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace desktop::testing {
namespace {

class RendererTest : public DesktopTest {};

TEST_F(RendererTest, RedBoxInFrontOfTheCameraColoursTheCentreRed) {
    DesktopApp& app = open();
    camera().background = {0, 0, 0, 1};
    engine_.createObject("Ambient").addComponent<Light>(Light::Kind::Ambient, Color{1, 1, 1, 1}, 1.f);
    Object& box = engine_.createObject("Box");
    box.setPosition({0, 0, 3});
    box.addComponent<MeshRenderer>(Shape::Box, Vec3(1), Material::create({1, 0, 0, 1}));
    frames();

    const uint32_t centre = app.pixel(160, 120);
    EXPECT_GT(red(centre), 180) << std::hex << centre;
    EXPECT_LT(green(centre), 30) << std::hex << centre;
    EXPECT_LT(blue(centre), 30) << std::hex << centre;
    // The box covers only the middle of the view: the corner shows the background.
    EXPECT_LT(red(app.pixel(5, 5)), 10);
}

struct PointLightCase {
    float range;
    bool lit;
};
class PointLightReach : public DesktopTest, public ::testing::WithParamInterface<PointLightCase> {};

TEST_P(PointLightReach, ABoxBesideAPointLightIsLitOnlyWithinItsRange) {
    DesktopApp& app = open();
    camera().background = {0, 0, 0, 1};
    Object& box = engine_.createObject("Box");
    box.setPosition({0, 0, 3});
    box.addComponent<MeshRenderer>(Shape::Box, Vec3(1), Material::create({1, 0, 0, 1}));
    // In front of the box's face, off to the side: it lights the face the camera sees.
    Object& light = engine_.createObject("Torch");
    light.setPosition({0.8f, 0, 1.8f});
    light.addComponent<Light>(Light::Kind::Point, Color{1, 1, 1, 1}, 4.f, GetParam().range);
    frames();

    const uint32_t centre = app.pixel(160, 120);
    if (GetParam().lit)
        EXPECT_GT(red(centre), 60) << std::hex << centre;
    else
        EXPECT_EQ(centre & 0xFFFFFF00u, 0u) << std::hex << centre;
}

INSTANTIATE_TEST_SUITE_P(Ranges, PointLightReach,
                         ::testing::Values(PointLightCase{0.f, false}, PointLightCase{5.f, true}),
                         [](const auto& info) {
                             return info.param.lit ? "Range5Lights" : "Range0StaysDark";
                         });

TEST_F(RendererTest, TextDrawsPixelsInsideItsRectAndNoneOutside) {
    DesktopApp& app = open();
    Object& c = canvas();
    Object& label = element(c, "Label", {160, 120}, {200, 60});
    auto& text = label.addComponent<Text>();
    text.text = "Tomb 42";
    text.fontSize = 32;
    text.color = {1, 1, 1, 1};
    frames();

    // No camera: the screen is black except for the text.
    int inside = 0, outside = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            if ((app.pixel(x, y) & 0xFFFFFF00u) == 0) continue;
            const bool in = x >= 60 && x < 260 && y >= 90 && y < 150;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);
}

// A label on a turned element turns with it (a spinning offer card keeps its price on the card).
TEST_F(RendererTest, TextTurnsWithItsElement) {
    DesktopApp& app = open();
    Object& c = canvas();
    Object& label = element(c, "Label", {160, 120}, {200, 60});
    label.setRotation(eulerDegrees(0, 0, 90));
    auto& text = label.addComponent<Text>();
    text.text = "Tomb 4242";
    text.fontSize = 32;
    text.color = {1, 1, 1, 1};
    text.alignment = TextAlign::MiddleCenter;
    frames();

    int minX = 320, maxX = -1, minY = 240, maxY = -1;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            if ((app.pixel(x, y) & 0xFFFFFF00u) == 0) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    ASSERT_GE(maxX, 0) << "the text is drawn";
    // Upright it would be about 140 wide and 25 high; turned a quarter, the other way round.
    EXPECT_GT(maxY - minY, 100);
    EXPECT_LT(maxX - minX, 45);
}

}  // namespace
}  // namespace desktop::testing
