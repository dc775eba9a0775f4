// The menu camera: the aim point glides at a constant speed, serves its pending moves one at a time in
// the fixed order, and the camera follows it at its distance and height, turning the shorter way.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "menu/SmoothFollowMainMenu.h"
#include "platform/render/Camera.h"
#include "support/GameTestScene.h"

using namespace platform;

namespace {

constexpr double kStep = 0.02;  // one physics step per frame

struct CameraScene : test_support::GameTestScene {
    Object* aim = nullptr;
    Object* lens = nullptr;
    SmoothFollowMainMenu* follow = nullptr;

    CameraScene(Vec3 main, Vec3 male, Vec3 female) : GameTestScene({.frameTime = kStep}) {
        aim = &engine.createObject("Aim");
        aim->setPosition(main);
        lens = &engine.createObject("MainCamera", nullptr, false);
        lens->setTag(platform::kMainCameraTag);
        lens->addComponent<Camera>();
        follow = &lens->addComponent<SmoothFollowMainMenu>();
        follow->target = aim;
        auto view = [&](const char* name, Vec3 at) {
            Object& o = engine.createObject(name);
            o.setPosition(at);
            return ObjectRef(o);
        };
        follow->mMainTarget = view("Main", main);
        follow->targetMale = view("Male", male);
        follow->targetFemale = view("Female", female);
        lens->setActive(true);
    }
};

}  // namespace

TEST(SmoothFollowMainMenu, TheAimPointGlidesAtAConstantSpeedAndStopsOnTheViewpoint) {
    CameraScene scene({0, 1, 0}, {3, 1, 4}, {-3, 1, 4});  // the man's view is 5 units away
    scene.follow->moveToMale();
    for (int i = 1; i <= 50; ++i) {
        scene.frames(1);
        ASSERT_NEAR(glm::length(scene.aim->position() - Vec3(0, 1, 0)), 0.1f * static_cast<float>(i), 1e-4f)
            << i;
        ASSERT_TRUE(scene.follow->isMale) << i;
    }
    const Vec3 arrived = scene.aim->position();
    EXPECT_LT(glm::length(arrived - scene.follow->targetMale->position()), 1e-4f);
    scene.frames(1);
    EXPECT_FALSE(scene.follow->isMale);
    EXPECT_EQ(scene.aim->position(), arrived);
}

TEST(SmoothFollowMainMenu, AnAimPointWithinAHundredthOfItsViewpointClearsTheMoveWithoutMoving) {
    CameraScene scene({0, 1, 0}, {0.005f, 1, 0}, {-3, 1, 4});
    scene.follow->moveToMale();
    scene.frames(1);
    EXPECT_FALSE(scene.follow->isMale);
    EXPECT_EQ(scene.aim->position(), Vec3(0, 1, 0));
}

TEST(SmoothFollowMainMenu, PendingMovesAreServedOneAfterAnotherManWomanMainView) {
    const Vec3 main{0, 1, 0}, male{2, 1, 0}, female{-2, 1, 0};
    CameraScene scene(main, male, female);
    // Asked in the opposite order, and the woman while the trip to the man is under way.
    scene.follow->moveToMainTarget();
    scene.frames(3);
    EXPECT_EQ(scene.aim->position(), main);  // the main view is where it is: cleared, nothing moved
    EXPECT_FALSE(scene.follow->isMainMenu);
    scene.follow->moveToMale();
    scene.frames(5);
    scene.follow->moveToFemale();
    scene.follow->moveToMainTarget();
    std::vector<int> arrivals;  // 0 man, 1 woman, 2 main view, in the order the flags clear
    bool wasMale = true, wasFemale = true, wasMain = true;
    float farthestRight = 0;
    for (int i = 0; i < 400 && (wasMale || wasFemale || wasMain); ++i) {
        scene.frames(1);
        farthestRight = std::max(farthestRight, scene.aim->position().x);
        if (wasMale && !scene.follow->isMale) arrivals.push_back(0);
        if (wasFemale && !scene.follow->isFemale) arrivals.push_back(1);
        if (wasMain && !scene.follow->isMainMenu) arrivals.push_back(2);
        wasMale = scene.follow->isMale, wasFemale = scene.follow->isFemale,
        wasMain = scene.follow->isMainMenu;
    }
    EXPECT_EQ(arrivals, (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(farthestRight, 2.f);  // the first trip was finished before the second began
    EXPECT_EQ(scene.aim->position(), main);
}

TEST(SmoothFollowMainMenu, TheCameraStaysItsDistanceBehindTheAimPointAndEasesItsHeightAndTurn) {
    CameraScene scene({0, 1, 0}, {3, 1, 4}, {-3, 1, 4});
    scene.follow->distance = 6;
    scene.follow->height = 2;
    // The aim point faces 10 degrees right of +z; the camera starts turned to 350 and too low.
    scene.aim->setRotation(eulerDegrees(0, 10, 0));
    scene.lens->setPosition({0, 0, -6});
    scene.lens->setRotation(eulerDegrees(0, 350, 0));
    scene.frames(1);
    const float dt = static_cast<float>(kStep);
    const float yaw = 350.f + 20.f * 3.f * dt;  // the shorter way round, by rotationDamping x dt
    const Vec3 back = -(eulerDegrees(0, yaw, 0) * kForward) * 6.f;
    const Vec3 at = scene.lens->position();
    EXPECT_NEAR(at.x, back.x, 1e-3f);
    EXPECT_NEAR(at.z, back.z, 1e-3f);
    EXPECT_NEAR(at.y, 0.f + (3.f - 0.f) * 2.f * dt, 1e-4f);  // heightDamping x dt of the way to 1 + 2
    const Vec3 look = glm::normalize(scene.aim->position() - at);
    EXPECT_NEAR(glm::dot(scene.lens->forward(), look), 1.f, 1e-5f);

    // Given time, it settles exactly behind the aim point.
    scene.frames(500);
    const Vec3 settled = scene.aim->position() - (eulerDegrees(0, 10, 0) * kForward) * 6.f + Vec3(0, 2, 0);
    EXPECT_LT(glm::length(scene.lens->position() - settled), 1e-3f);
}
