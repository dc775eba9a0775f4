// The follow camera: found by the name "Player" once it exists, fixed world-axis offset behind the
// explorer at the 45 degree angle (it never orbits), immediate horizontal follow and eased height.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "presentation/SmoothFollowAdv.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 64;
const float kBehind = 20.f * std::cos(glm::radians(45.f));  // about 14.14

struct FollowScene {
    FollowScene() {
        camera = &engine.createObject("Main Camera");
        camera->setPosition({0.f, 30.f, 0.f});
        follow = &camera->addComponent<SmoothFollowAdv>();
    }
    Object& addPlayer(Vec3 at) {
        Object& player = engine.createObject("Player");
        player.setPosition(at);
        return player;
    }
    Engine engine;
    Object* camera = nullptr;
    SmoothFollowAdv* follow = nullptr;
};

// The camera's forward axis points at `target`.
void expectLooksAt(const Object& camera, Vec3 target) {
    const Vec3 wanted = glm::normalize(target - camera.position());
    EXPECT_GT(glm::dot(camera.forward(), wanted), 0.99999f);
}

}  // namespace

TEST(SmoothFollowAdv, WaitsForAPlayerAndThenFollowsIt) {
    FollowScene scene;
    Object& stranger = scene.engine.createObject("Torch");
    stranger.setPosition({5.f, 0.f, 5.f});
    for (int i = 0; i < 10; ++i) scene.engine.frame(kFrame);
    EXPECT_FALSE(scene.follow->target);
    EXPECT_EQ(scene.camera->position(), Vec3(0.f, 30.f, 0.f));

    Object& player = scene.addPlayer({3.f, 1.f, -2.f});
    scene.engine.frame(kFrame);
    ASSERT_EQ(scene.follow->target.get(), &player);
    const Vec3 at = scene.camera->position();
    EXPECT_FLOAT_EQ(at.x, 3.f);
    EXPECT_NEAR(at.z, -2.f - kBehind, 1e-4f);
    // One frame of easing from 30 towards 1 + 12.
    EXPECT_NEAR(at.y, 30.f + (13.f - 30.f) * 2.f * static_cast<float>(kFrame), 1e-4f);
    expectLooksAt(*scene.camera, player.position());
}

TEST(SmoothFollowAdv, FollowsAcrossAtOnceButEasesItsHeight) {
    FollowScene scene;
    Object& player = scene.addPlayer({0.f, 0.f, 0.f});
    for (int i = 0; i < 64 * 10; ++i) scene.engine.frame(kFrame);
    ASSERT_NEAR(scene.camera->position().y, 12.f, 1e-3f);

    // The explorer turns, runs and jumps 2 units up: x and z follow in the same frame, with the offset
    // still on the world -z axis; the height closes its gap by 2 x frame time per frame.
    player.setRotation(eulerDegrees(0, 135, 0));
    player.setPosition({6.f, 2.f, 4.f});
    float gap = 14.f - scene.camera->position().y;
    for (int i = 0; i < 20; ++i) {
        scene.engine.frame(kFrame);
        gap *= 1.f - 2.f * static_cast<float>(kFrame);
        const Vec3 at = scene.camera->position();
        EXPECT_FLOAT_EQ(at.x, 6.f);
        EXPECT_NEAR(at.z, 4.f - kBehind, 1e-4f);
        EXPECT_NEAR(at.y, 14.f - gap, 1e-4f) << "frame " << i;
        expectLooksAt(*scene.camera, player.position());
    }
    EXPECT_GT(gap, 0.5f);  // still well below after a third of a second
}

TEST(SmoothFollowAdv, ALongFrameSnapsTheHeightInsteadOfOvershooting) {
    FollowScene scene;
    scene.addPlayer({0.f, 0.f, 0.f});
    scene.engine.frame(1.0);  // factor 2 x 1 s is clamped to 1
    EXPECT_FLOAT_EQ(scene.camera->position().y, 12.f);
}
