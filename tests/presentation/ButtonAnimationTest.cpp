// The button spin: one turn about z over 2 s of real time whatever the time scale, ending exactly
// upright; shown again it spins again, and switching the component off mid-spin still ends upright.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"
#include "presentation/ButtonAnimation.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 64;  // exact in binary

struct ButtonScene {
    ButtonScene() {
        Object& canvas = engine.createObject("Canvas");
        canvas.addComponent<Canvas>();
        button = &engine.ui().createElement("Weapon0", &canvas, false);
        button->addComponent<ButtonAnimation>();
    }
    // Seconds of real time.
    void run(double seconds) {
        for (long i = 0, n = std::lround(seconds / kFrame); i < n; ++i) engine.frame(kFrame);
    }
    // Degrees turned about z from upright, in [0, 360).
    float turned() const {
        const Vec3 right = button->right();
        EXPECT_NEAR(button->forward().z, 1.f, 1e-5f);  // z stays put: a turn about z only
        const float degrees = glm::degrees(std::atan2(right.y, right.x));
        return degrees < 0 ? degrees + 360.f : degrees;
    }
    Engine engine;
    Object* button = nullptr;
};

}  // namespace

TEST(ButtonAnimation, SpinsOnceOnRealTimeUnderAnyTimeScaleAndEndsUpright) {
    for (const float scale : {1.f, 0.f, 0.25f, 3.f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        ButtonScene scene;
        scene.engine.time().setTimeScale(scale);
        scene.button->setActive(true);
        scene.run(0.5);
        const float early = scene.turned();
        scene.run(0.5);
        const float late = scene.turned();
        EXPECT_GT(early, 180.f);  // eased out: most of the turn comes first
        EXPECT_GT(late, early);
        EXPECT_LT(late, 360.f);
        scene.run(1.0 - kFrame);
        EXPECT_NE(scene.button->rotation(), identityRotation());
        scene.run(kFrame);
        EXPECT_EQ(scene.button->rotation(), identityRotation());
        scene.run(2.0);  // no second spin
        EXPECT_EQ(scene.button->rotation(), identityRotation());
    }
}

TEST(ButtonAnimation, HiddenMidSpinAndShownAgainSpinsAgainAndEndsUpright) {
    ButtonScene scene;
    scene.button->setActive(true);
    scene.run(0.25);
    scene.button->setActive(false);
    scene.run(3.0);
    EXPECT_NE(scene.button->rotation(), identityRotation());  // left where the hidden spin stopped
    scene.button->setActive(true);
    scene.run(1.0);
    EXPECT_NE(scene.button->rotation(), identityRotation());
    scene.run(1.0);
    EXPECT_EQ(scene.button->rotation(), identityRotation());
}

TEST(ButtonAnimation, SwitchedOffMidSpinTheSpinStillEndsUpright) {
    // The weapon introduction switches the component off on the first offer before its pulse.
    ButtonScene scene;
    scene.button->setActive(true);
    scene.run(1.0);
    ButtonAnimation* spin = scene.button->getComponent<ButtonAnimation>();
    spin->setEnabled(false);
    scene.run(1.0);
    EXPECT_EQ(scene.button->rotation(), identityRotation());
    scene.button->setActive(false);
    scene.button->setActive(true);
    scene.run(0.5);
    EXPECT_EQ(scene.button->rotation(), identityRotation());  // a switched-off component does not spin
}
