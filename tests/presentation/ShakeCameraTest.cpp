// The camera shake: 25 frames with the defaults, position and rotation each shaken only when asked,
// within the decaying strength around the pose captured at the request; a request during a shake moves
// its centre without lengthening it, and a later request shakes again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "presentation/ShakeCamera.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60;
const Vec3 kHome{1.f, 8.f, -12.f};

struct ShakeScene {
    ShakeScene(bool position, bool rotation) {
        camera = &engine.createObject("Main Camera");
        camera->setPosition(kHome);
        camera->setRotation(eulerDegrees(30, 0, 0));
        shake = &camera->addComponent<ShakeCamera>();
        shake->shakePosition = position;
        shake->shakeRotation = rotation;
        engine.frame(kFrame);
    }
    Engine engine;
    Object* camera = nullptr;
    ShakeCamera* shake = nullptr;
};

// Largest difference of the four components, with the sign of the quaternion chosen to match.
float quatDistance(Quat a, Quat b) {
    if (glm::dot(a, b) < 0) b = -b;
    return std::fmax(std::fmax(std::abs(a.x - b.x), std::abs(a.y - b.y)),
                     std::fmax(std::abs(a.z - b.z), std::abs(a.w - b.w)));
}

}  // namespace

TEST(ShakeCamera, ShakesOnlyWhatIsAskedWithinTheDecayingStrengthFor25Frames) {
    struct Case {
        bool position, rotation;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::string("position ") + (c.position ? "on" : "off") + ", rotation " +
                     (c.rotation ? "on" : "off"));
        ShakeScene scene(c.position, c.rotation);
        const Quat home = scene.camera->rotation();
        scene.shake->DoShake();
        int frames = 0;
        float strength = 0.5f;  // of the frame just shown
        float largestMove = 0, largestTurn = 0;
        while (scene.shake->shakeRunning() && frames < 100) {
            const float moved = glm::length(scene.camera->position() - kHome);
            const float turned = quatDistance(scene.camera->rotation(), home);
            EXPECT_LE(moved, strength + 1e-5f) << "frame " << frames;
            // Each raw component moves by at most 0.2 x strength; normalising can add a little more.
            EXPECT_LE(turned, 0.2f * strength * 3.f + 1e-5f) << "frame " << frames;
            largestMove = std::fmax(largestMove, moved);
            largestTurn = std::fmax(largestTurn, turned);
            scene.engine.frame(kFrame);
            strength -= 0.02f;
            ++frames;
        }
        EXPECT_EQ(frames, 25);
        EXPECT_EQ(largestMove > 0.05f, c.position);
        EXPECT_EQ(largestTurn > 0.005f, c.rotation);
        if (!c.position) {
            EXPECT_EQ(scene.camera->position(), kHome);
        }
        if (!c.rotation) {
            EXPECT_EQ(scene.camera->rotation(), home);
        }

        // The last shaken pose stays, at most the last frame's strength away, until something moves it.
        const Vec3 rest = scene.camera->position();
        EXPECT_LE(glm::length(rest - kHome), 0.02f + 1e-5f);
        for (int i = 0; i < 5; ++i) scene.engine.frame(kFrame);
        EXPECT_EQ(scene.camera->position(), rest);

        // And the camera can be shaken again.
        scene.shake->DoShake();
        EXPECT_TRUE(scene.shake->shakeRunning());
    }
}

TEST(ShakeCamera, ASecondRequestMovesTheCentreButDoesNotLengthenTheShake) {
    ShakeScene scene(true, false);
    scene.shake->DoShake();
    for (int i = 0; i < 10; ++i) scene.engine.frame(kFrame);
    // Something else moves the camera during the shake (a cut to another view), then a new blow lands.
    const Vec3 moved{20.f, 8.f, 3.f};
    scene.camera->setPosition(moved);
    scene.shake->DoShake();
    int frames = 10;
    while (scene.shake->shakeRunning() && frames < 100) {
        scene.engine.frame(kFrame);
        ++frames;
        if (scene.shake->shakeRunning()) {
            EXPECT_LE(glm::length(scene.camera->position() - moved), 0.31f);
        }
    }
    EXPECT_EQ(frames, 25);
    EXPECT_LE(glm::length(scene.camera->position() - moved), 0.02f + 1e-5f);
}

TEST(ShakeCamera, ACameraUnderAMovingRigShakesAboutTheRig) {
    // The follow rig carries the camera 2 units up; the explorer runs on during the shake.
    Engine engine;
    Object& rig = engine.createObject("CameraRig");
    Object& camera = engine.createObject("Main Camera", &rig);
    camera.setLocalPosition({0.f, 2.f, 0.f});
    ShakeCamera& shake = camera.addComponent<ShakeCamera>();
    shake.shakePosition = true;
    engine.frame(kFrame);
    shake.DoShake();
    for (int i = 0; i < 30; ++i) {
        rig.translate({0.1f, 0.f, 0.f});
        engine.frame(kFrame);
        EXPECT_LE(glm::length(camera.position() - (rig.position() + Vec3(0.f, 2.f, 0.f))), 0.5f + 1e-5f);
    }
    EXPECT_FALSE(shake.shakeRunning());
    EXPECT_LE(glm::length(camera.localPosition() - Vec3(0.f, 2.f, 0.f)), 0.02f + 1e-5f);
}
