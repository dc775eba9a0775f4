// Walls between the level camera and the explorer fade to a see-through copy of their own and come
// back to the shared material once the view is clear; walls out of the line of sight are untouched.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/SeeThroughWalls.h"
#include "state/GameTags.h"

using namespace platform;

namespace {

constexpr double kFrame = 0.02;

struct WallScene {
    Engine engine;
    MaterialRef shared = Material::create({0.6f, 0.5f, 0.3f, 1});
    Object* camera = nullptr;
    Object* player = nullptr;
    SeeThroughWalls* fader = nullptr;

    WallScene() {
        camera = &engine.createObject("Camera");
        camera->setPosition({0, 12, -14});
        fader = &camera->addComponent<SeeThroughWalls>();
    }
    Object& wall(const char* name, Vec3 at, Vec3 size) {
        Object& o = engine.createObject(name);
        o.setTag(tags::Wall);
        o.setPosition(at);
        o.addComponent<MeshRenderer>(Shape::Box, size, shared);
        return o;
    }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.frame(kFrame);
    }
    static const MaterialRef& materialOf(Object& o) { return o.getComponent<MeshRenderer>()->material; }
};

TEST(SeeThroughWalls, AWallInTheWayFadesAndComesBackWhenTheViewClears) {
    WallScene scene;
    // Just south of the explorer, 3 m high: it hides the feet from the camera above and behind.
    Object& near = scene.wall("Wall-near", {0, 1.5f, -1.5f}, {6, 3, 0.5f});
    // Its cap, a shape of its own on a child, fades with it.
    Object& cap = scene.engine.createObject("Cap", &near);
    cap.setLocalPosition({0, 1.52f, 0});
    cap.addComponent<MeshRenderer>(Shape::Box, Vec3(6, 0.04f, 0.5f), scene.shared);
    Object& aside = scene.wall("Wall-aside", {8, 1.5f, 0}, {0.5f, 3, 6});
    scene.player = &scene.engine.createObject("Player");

    scene.run(0.1);
    EXPECT_LT(scene.fader->alphaOf(near), 1.f) << "fading";
    EXPECT_GT(scene.fader->alphaOf(near), scene.fader->fadedAlpha);
    scene.run(0.5);
    EXPECT_FLOAT_EQ(scene.fader->alphaOf(near), scene.fader->fadedAlpha);
    const MaterialRef& own = WallScene::materialOf(near);
    ASSERT_NE(own, scene.shared) << "a copy of its own: the other walls share the material";
    EXPECT_EQ(own->shading(), Material::Shading::Translucent);
    EXPECT_FLOAT_EQ(own->color.a, scene.fader->fadedAlpha);
    EXPECT_EQ(own->mainColor, scene.shared->mainColor);
    EXPECT_EQ(scene.shared->shading(), Material::Shading::Opaque);
    EXPECT_EQ(WallScene::materialOf(aside), scene.shared);
    ASSERT_NE(WallScene::materialOf(cap), scene.shared);
    EXPECT_NE(WallScene::materialOf(cap), own);
    EXPECT_FLOAT_EQ(WallScene::materialOf(cap)->color.a, scene.fader->fadedAlpha);

    // The explorer walks north, out of the wall's shadow; the camera rig would follow, here it stays.
    scene.player->setPosition({0, 0, 6});
    scene.camera->setPosition({0, 12, -8});
    scene.run(0.6);
    EXPECT_FLOAT_EQ(scene.fader->alphaOf(near), 1.f);
    EXPECT_EQ(WallScene::materialOf(near), scene.shared);
    EXPECT_EQ(WallScene::materialOf(cap), scene.shared);
}

TEST(SeeThroughWalls, WithoutAnExplorerNothingChanges) {
    WallScene scene;
    Object& wall = scene.wall("Wall", {0, 1.5f, -7}, {6, 3, 0.5f});
    scene.run(0.5);
    EXPECT_EQ(WallScene::materialOf(wall), scene.shared);
    // The explorer arrives later (the level is copied in after the camera starts): then it works.
    scene.engine.createObject("Player").setPosition({0, 0, -5});
    scene.run(0.5);
    EXPECT_NE(WallScene::materialOf(wall), scene.shared);
}

}  // namespace
