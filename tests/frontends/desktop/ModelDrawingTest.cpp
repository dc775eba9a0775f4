// Model meshes on screen: a model shows in its vertex colours, a flash tints it, an enemy hidden behind
// the camera's focus shows through it, and the edge glow reddens the corners but not the middle.
#include <gtest/gtest.h>

#include "DesktopFixture.h"
#include "platform/render/Light.h"
#include "platform/render/ModelRenderer.h"

using namespace platform;

namespace desktop::testing {
namespace {

ModelMeshRef cube(Color c) {
    ModelBuilder b(4);
    b.paint(c).box(Vec3(0), Vec3(1));
    return b.build();
}

class ModelDrawingTest : public DesktopTest {
  protected:
    ModelRenderer& model(Vec3 at, Color c) {
        Object& o = engine_.createObject("Model");
        o.setPosition(at);
        return o.addComponent<ModelRenderer>(cube(c));
    }
    // The camera at the origin over a black background, and a white ambient light.
    Camera& lit() {
        Camera& c = camera();
        c.background = {0, 0, 0, 1};
        engine_.createObject("Ambient").addComponent<Light>(Light::Kind::Ambient, Color{1, 1, 1, 1}, 1.f);
        return c;
    }
};

TEST_F(ModelDrawingTest, AModelShowsInItsColoursAndAFlashTintsIt) {
    DesktopApp& app = open();
    lit();
    ModelRenderer& m = model({0, 0, 3}, Color{0, 1, 0, 1});
    frames();
    uint32_t centre = app.pixel(160, 120);
    EXPECT_GT(green(centre), 180) << std::hex << centre;
    EXPECT_LT(red(centre), 40) << std::hex << centre;
    EXPECT_LT(red(app.pixel(5, 5)), 10);  // the background round it

    m.flash = Color{1, 1, 1, 1};
    frames();
    centre = app.pixel(160, 120);
    EXPECT_GT(red(centre), 200) << std::hex << centre;
    EXPECT_GT(blue(centre), 200) << std::hex << centre;
}

TEST_F(ModelDrawingTest, AModelHiddenBehindTheFocusShowsThroughIt) {
    DesktopApp& app = open();
    lit();
    model({0, 0, 3}, Color{0, 0, 1, 1}).focus = true;
    ModelRenderer& behind = model({0, 0, 5}, Color{0, 1, 0, 1});
    frames();
    const uint32_t plain = app.pixel(160, 120);
    EXPECT_GT(blue(plain), 180) << std::hex << plain;
    behind.showThrough = true;
    frames();
    const uint32_t through = app.pixel(160, 120);
    EXPECT_GT(red(through), red(plain) + 10) << std::hex << through;
}

TEST_F(ModelDrawingTest, TheEdgeGlowReddensTheCornersAndLeavesTheMiddle) {
    DesktopApp& app = open();
    lit().edgeGlow = Color{1, 0, 0, 1};
    frames();
    EXPECT_GT(red(app.pixel(3, 3)), 150);
    EXPECT_LT(red(app.pixel(160, 120)), 10);
}

}  // namespace
}  // namespace desktop::testing
