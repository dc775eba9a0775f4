// The bumper camera: rides behind and above its target in the target's own axes, and pulls in to a
// wall close behind the target, easing its height between just over the hit and the normal height.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "presentation/SmoothCameraWithBumper.h"

using namespace platform;

namespace {

constexpr double kFrame = 0.02;         // one physics step per frame
constexpr float kFollow = 0.02f * 5.f;  // step time x damping

struct BumperScene {
    BumperScene() {
        target = &engine.createObject("Player");
        target->setPosition({0.f, 0.f, 0.f});
        target->addComponent<CharacterController>();
        camera = &engine.createObject("Main Camera");
        camera->setPosition({0.f, 1.f, -3.f});
        bumper = &camera->addComponent<SmoothCameraWithBumper>();
        bumper->target = target;
        bumper->bumperRayOffset = {0.f, 0.5f, 0.f};  // the ray leaves at chest height
    }
    // A wall across the world z axis whose near face is `behind` units behind the target.
    Object& addWall(float behind) {
        Object& wall = engine.createObject("Wall");
        wall.setPosition({0.f, 1.f, -behind - 0.5f});
        wall.addComponent<BoxCollider>(Vec3(10.f, 4.f, 1.f));
        return wall;
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) engine.frame(kFrame);
    }
    Engine engine;
    Object* target = nullptr;
    Object* camera = nullptr;
    SmoothCameraWithBumper* bumper = nullptr;
};

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(SmoothCameraWithBumper, SettlesWhereTheWallAllows) {
    struct Case {
        const char* name;
        float wallBehind;  // 0: no wall
        Vec3 rayOffset;
        Vec3 settled;
    };
    // Normal place: the target's local (0, 1, -3). Against the wall: the hit point across, and a height
    // of lerp(0.5 + 1, 1, 0.1) = 1.45.
    const Case cases[] = {
        {"open floor", 0.f, {0.f, 0.5f, 0.f}, {0.f, 1.f, -3.f}},
        {"wall 1 unit behind", 1.f, {0.f, 0.5f, 0.f}, {0.f, 1.45f, -1.f}},
        {"wall 2 units behind", 2.f, {0.f, 0.5f, 0.f}, {0.f, 1.45f, -2.f}},
        {"wall beyond the ray", 3.f, {0.f, 0.5f, 0.f}, {0.f, 1.f, -3.f}},
        // A ray that starts in front of the target meets the target first: no bump.
        {"ray through the target", 1.f, {0.f, 0.5f, 2.f}, {0.f, 1.f, -3.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BumperScene scene;
        scene.bumper->bumperRayOffset = c.rayOffset;
        scene.target->addComponent<CapsuleCollider>();
        if (c.wallBehind > 0) scene.addWall(c.wallBehind);
        scene.run(300);
        expectNear(scene.camera->position(), c.settled, 1e-3f);
        EXPECT_EQ(scene.bumper->bumperCameraHeight, 1.f);
    }
}

TEST(SmoothCameraWithBumper, EasesTowardsTheWallStepByStepAndLooksAtTheTarget) {
    BumperScene scene;
    scene.addWall(1.f);
    scene.bumper->targetLookAtOffset = {0.f, 1.f, 0.f};
    Vec3 expected = scene.camera->position();
    const Vec3 wanted{0.f, 1.5f + (1.f - 1.5f) * kFollow, -1.f};
    for (int step = 0; step < 20; ++step) {
        scene.run(1);
        expected = glm::mix(expected, wanted, kFollow);
        expectNear(scene.camera->position(), expected);
    }
    scene.run(400);
    const Vec3 look = glm::normalize(Vec3(0.f, 1.f, 0.f) - scene.camera->position());
    EXPECT_GT(glm::dot(scene.camera->forward(), look), 0.9999f);
}

TEST(SmoothCameraWithBumper, FollowsTheTargetsOwnAxes) {
    struct Case {
        bool smooth;
        int steps;
    };
    for (const Case c : {Case{true, 400}, Case{false, 1}}) {
        SCOPED_TRACE(c.smooth ? "smooth turn" : "snap turn");
        BumperScene scene;
        scene.bumper->smoothRotation = c.smooth;
        scene.target->setPosition({5.f, 0.f, 5.f});
        scene.target->setRotation(eulerDegrees(0, 90, 0));  // facing +x: behind is -x
        scene.camera->setPosition({2.f, 1.f, 5.f});         // already in place
        scene.run(c.steps);
        expectNear(scene.camera->position(), {2.f, 1.f, 5.f}, 1e-3f);
        const Vec3 look = glm::normalize(Vec3(5.f, 0.f, 5.f) - scene.camera->position());
        EXPECT_GT(glm::dot(scene.camera->forward(), look), 0.9999f);
    }
}

TEST(SmoothCameraWithBumper, SetTargetHangsTheCameraUnderTheTargetWhereItIs) {
    BumperScene scene;
    scene.bumper->target = nullptr;
    scene.camera->setPosition({7.f, 3.f, 2.f});
    scene.run(5);
    EXPECT_EQ(scene.camera->position(), Vec3(7.f, 3.f, 2.f));  // no target: nothing moves
    scene.bumper->setTarget(scene.target);
    EXPECT_EQ(scene.camera->parent(), scene.target);
    expectNear(scene.camera->position(), {7.f, 3.f, 2.f});
    EXPECT_EQ(scene.bumper->target.get(), scene.target);
}
