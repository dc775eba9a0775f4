// What the frame list hands to a renderer: the lights it chooses, the shapes it keeps, their order
// and materials, and the render-only poses of characters.
#include <gtest/gtest.h>

#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/render/Camera.h"
#include "platform/render/CharacterRig.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderList.h"

using namespace platform;

namespace {

struct RenderListTest : ::testing::Test {
    Engine engine;
    RenderList list;

    RenderListTest() {
        Object& cam = engine.createObject("Main Camera");
        cam.setTag(platform::kMainCameraTag);
        cam.addComponent<Camera>();  // at the origin, looking along +z
    }
    Object& shape(Vec3 at, MaterialRef m, Shape kind = Shape::Box) {
        Object& o = engine.createObject("Shape");
        o.setPosition(at);
        o.addComponent<MeshRenderer>(kind, Vec3(1), std::move(m));
        return o;
    }
    Light& point(Vec3 at, float intensity, float range) {
        Object& o = engine.createObject("Light");
        o.setPosition(at);
        return o.addComponent<Light>(Light::Kind::Point, Color{1, 1, 1, 1}, intensity, range);
    }
    void build() { list.build(engine, 640, 360); }
    size_t opaqueCount() const {
        size_t n = 0;
        for (const auto& b : list.opaque) n += b.size();
        return n;
    }
};

TEST_F(RenderListTest, LightsThatReachNothingAreLeftOutAndEachShapeGetsThoseThatReachIt) {
    point({0, 0, 5}, 2, 0);    // range 0
    point({1, 0, 5}, 0, 4);    // no intensity
    point({0, 0, -30}, 5, 4);  // behind the camera, reaching nothing in view
    const int row = RenderList::kMaxPointLights + 4;
    for (int i = 0; i < row; ++i) point({0, 0, 10.f + 10.f * static_cast<float>(i)}, 1, 5);
    auto m = Material::create({1, 1, 1, 1});
    shape({0, 2, 10}, m, Shape::Sphere);  // beside the first light of the row only
    build();

    ASSERT_EQ(list.pointLights.size(), static_cast<size_t>(row));
    for (const auto& l : list.pointLights) {
        EXPECT_GT(l.range, 0.f);
        EXPECT_GE(l.position.z, 10.f);
    }
    // Nearest first, and the shape's draw is lit by the one light that reaches it.
    EXPECT_EQ(list.pointLights[0].position.z, 10.f);
    size_t runs = 0;
    for (size_t b = 0; b < list.opaqueRuns.size(); ++b)
        for (const auto& run : list.opaqueRuns[b]) {
            ++runs;
            EXPECT_EQ(run.lights, RenderList::LightMask{1});
        }
    EXPECT_EQ(runs, 1u);
    EXPECT_EQ(Light::attenuation(0.f, 0.f), 0.f);
    EXPECT_EQ(Light::attenuation(5.f, 5.f), 0.f);
    EXPECT_FLOAT_EQ(Light::attenuation(0.f, 5.f), 1.f);
}

TEST_F(RenderListTest, ShapesOutOfViewAreCulledAndFarOnesUseCoarserMeshes) {
    auto m = Material::create({1, 1, 1, 1});
    shape({0, 0, -5}, m, Shape::Sphere);   // behind
    shape({40, 0, 5}, m, Shape::Sphere);   // far off to the side
    shape({0, 0, 2}, m, Shape::Sphere);    // near: big on screen
    shape({0, 0, 120}, m, Shape::Sphere);  // far: a few pixels
    build();

    EXPECT_EQ(list.culledShapes, 2u);
    EXPECT_EQ(list.opaque[RenderList::bucket(Shape::Sphere, 0)].size(), 1u);
    EXPECT_EQ(list.opaque[RenderList::bucket(Shape::Sphere, 2)].size(), 1u);
}

TEST_F(RenderListTest, AFloorLargerThanTheScreenIsDrawnInTilesLitByTheLightsThatReachThem) {
    Object& floor = engine.createObject("Floor");
    floor.setPosition({0, -1, 10});
    floor.addComponent<MeshRenderer>(Shape::Box, Vec3(20, 0.2f, 20), Material::create({1, 1, 1, 1}));
    point({-8, 0, 4}, 2, 3);
    build();

    const auto& tiles = list.opaque[RenderList::bucket(Shape::Box, 0)];
    ASSERT_EQ(tiles.size(), 25u);  // 20 m in tiles of 4 m along x and z
    int lit = 0;
    for (const auto& run : list.opaqueRuns[RenderList::bucket(Shape::Box, 0)]) {
        EXPECT_TRUE(run.large);
        if (run.lights) lit += static_cast<int>(run.to - run.from);
    }
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, 6);  // only the tiles near the light's corner
}

// A light above the middle of the floor whose range ends short of it lights no tile, though it
// reaches the tile's bounding sphere; one whose range touches the floor lights the tile below it.
TEST_F(RenderListTest, AFloorTileTakesALightAboveItOnlyWhenTheLightsRangeTouchesTheTile) {
    Object& floor = engine.createObject("Floor");
    floor.setPosition({0, -1, 10});  // its top at y = -0.9
    floor.addComponent<MeshRenderer>(Shape::Box, Vec3(20, 0.2f, 20), Material::create({1, 1, 1, 1}));
    const struct {
        float aboveTop;
        int litTiles;
    } cases[] = {{4.5f, 0}, {2.5f, 1}};
    Light& light = point({0, 0, 10}, 2, 3);
    for (const auto& c : cases) {
        light.object().setPosition({0, -0.9f + c.aboveTop, 10});  // over the middle tile's centre
        build();
        int lit = 0;
        for (const auto& run : list.opaqueRuns[RenderList::bucket(Shape::Box, 0)])
            if (run.lights) lit += static_cast<int>(run.to - run.from);
        EXPECT_EQ(lit, c.litTiles) << c.aboveTop << " m above the floor";
    }
}

// A shape with a picture and one without, side by side under the same light, are drawn in runs of
// their own: a shader that reads no picture must never get the one that has it. Far away, a shape is
// lit as a whole and takes no picture.
TEST_F(RenderListTest, ShapesWithAPictureAreKeptApartFromPlainOnesUnlessLitAsAWhole) {
    auto plain = Material::create({1, 1, 1, 1});
    auto pictured = Material::create({1, 1, 1, 1});
    pictured->texture = 3;
    for (float x : {-1.f, 1.f}) {
        shape({x, 0, 2.5f}, plain);
        shape({x + 0.5f, 0.5f, 2.5f}, pictured);
    }
    shape({0, 0, 150}, pictured);  // a few pixels across
    point({0, 0, 1}, 2, 20);
    build();

    size_t plainShapes = 0, picturedShapes = 0;
    for (const auto& run : list.opaqueRuns[RenderList::bucket(Shape::Box, 0)]) {
        for (size_t i = run.from; i < run.to; ++i) {
            const ShapeInstance& shape = list.opaque[RenderList::bucket(Shape::Box, 0)][i];
            EXPECT_EQ(run.textured, shape.params.z != 0.f);
            ++(run.textured ? picturedShapes : plainShapes);
        }
    }
    EXPECT_EQ(plainShapes, 2u);
    EXPECT_EQ(picturedShapes, 2u);
    const auto& far = list.opaqueRuns[RenderList::bucket(Shape::Box, RenderList::kObjectLitDetail)];
    ASSERT_EQ(far.size(), 1u);
    EXPECT_FALSE(far[0].textured);
}

TEST_F(RenderListTest, ShapesAFewPixelsAcrossCarryTheirPointLightsFromTheRightSide) {
    auto m = Material::create({1, 1, 1, 1});
    shape({0, 0, 100}, m, Shape::Sphere);  // a few pixels across: lit as a whole
    shape({30, 0, 100}, m, Shape::Sphere);
    point({3, 0, 100}, 2, 6);  // beside the first, out of reach of the second
    build();

    const auto& small = list.opaque[RenderList::bucket(Shape::Sphere, RenderList::kObjectLitDetail)];
    ASSERT_EQ(small.size(), 2u);
    const ShapeInstance& near = small[0].row0.w == 0 ? small[0] : small[1];
    const ShapeInstance& far = small[0].row0.w == 0 ? small[1] : small[0];
    EXPECT_GT(near.pointLightColor.x, 0.f);
    EXPECT_GT(near.pointLightDirection.x, 0.99f);  // the light is on its +x side
    EXPECT_FLOAT_EQ(near.pointLightDirection.w, 1.f);
    EXPECT_EQ(far.pointLightColor, Vec4(0));
}

TEST_F(RenderListTest, TranslucentShapesAreTintedAndDrawnFarToNearAndFollowTheirSharedMaterial) {
    auto ghost = Material::create({1, 1, 1, 1}, Material::kTransparentVertexColor);
    ghost->color = {1, 0.5f, 0.5f, 0.4f};
    shape({0, 0, 4}, ghost);
    shape({0, 0, 9}, ghost);
    shape({0, 0, 6}, Material::create({1, 1, 1, 1}));
    build();

    ASSERT_EQ(list.translucent.size(), 2u);
    EXPECT_GT(list.translucent[0].depth, list.translucent[1].depth);
    EXPECT_FLOAT_EQ(list.translucent[0].instance.color.w, 0.4f);
    EXPECT_LT(list.translucent[0].instance.color.y, list.translucent[0].instance.color.x);
    EXPECT_EQ(opaqueCount(), 1u);

    // Both renderers share the material: switching it back to opaque moves both, and the opaque
    // shader ignores the tint.
    ghost->setShader(Material::kDiffuse);
    build();
    EXPECT_TRUE(list.translucent.empty());
    EXPECT_EQ(opaqueCount(), 3u);
    for (const auto& inst : list.opaque[RenderList::bucket(Shape::Box, 0)])
        EXPECT_EQ(inst.color, Vec4(1, 1, 1, 1));
}

TEST_F(RenderListTest, AnUnknownShaderIsLoggedOnceAndDrawnOpaque) {
    engine.trace().setKeepInMemory(true);
    auto a = Material::create({1, 1, 1, 1}, "Legacy/Bumped Specular");
    auto b = Material::create({1, 1, 1, 1}, "Legacy/Bumped Specular");
    EXPECT_EQ(a->shading(), Material::Shading::Opaque);
    int lines = 0;
    for (const auto& e : engine.trace().events()) lines += e.kind == "log";
    EXPECT_EQ(lines, 1);
}

TEST_F(RenderListTest, ACharacterIsPosedFromItsClipWithoutMovingItsTransform) {
    Object& character = engine.createObject("Mummy");
    character.setPosition({0, 0, 6});
    Object& model = engine.createObject("Model", &character);
    Object& body = engine.createObject("Body", &model);
    body.setLocalPosition({0, 1, 0});
    body.addComponent<MeshRenderer>(Shape::Capsule, Vec3(0.6f, 1.6f, 0.6f), Material::create({1, 1, 1, 1}));
    auto& player = model.addComponent<AnimationPlayer>();
    player.addClip(AnimationClip("Mook_Idle", 2.f));
    player.addClip(AnimationClip("Mook_Death_1", 1.2f, WrapMode::ClampForever));
    model.addComponent<CharacterRig>();
    player.play("Mook_Idle");
    engine.frame(1.0 / 60);
    build();
    auto upright = [&] {
        const ShapeInstance* found = nullptr;
        for (int d = 0; d < RenderList::kDetailLevels; ++d)
            for (const auto& i : list.opaque[RenderList::bucket(Shape::Capsule, d)]) found = &i;
        if (!found) {
            ADD_FAILURE() << "the body is not drawn";
            return 0.f;
        }
        const ShapeInstance& inst = *found;
        // The shape's up axis in the world: column 1 of the rows.
        return glm::normalize(Vec3(inst.row0.y, inst.row1.y, inst.row2.y)).y;
    };
    EXPECT_GT(upright(), 0.99f);

    player.play("Mook_Death_1");
    for (int i = 0; i < 90; ++i) engine.frame(1.0 / 60);
    build();
    EXPECT_LT(std::abs(upright()), 0.1f);  // lying down
    EXPECT_EQ(model.localRotation(), identityRotation());
    EXPECT_EQ(body.position(), Vec3(0, 1, 6));
}

}  // namespace
