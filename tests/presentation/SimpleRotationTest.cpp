// The slow turn: 10 degrees per second of game time about the object's own vertical axis, none while
// the time scale is 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "presentation/SimpleRotation.h"

using namespace platform;

TEST(SimpleRotation, TurnsTenDegreesPerSecondOfGameTimeAboutItsOwnUp) {
    struct Case {
        float timeScale;
        float degrees;  // after one real second
    };
    for (const Case c : {Case{1.f, 10.f}, Case{0.f, 0.f}, Case{0.5f, 5.f}, Case{2.f, 20.f}}) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
        Engine engine;
        Object& pedestal = engine.createObject("Pedestal");
        pedestal.setRotation(
            eulerDegrees(0, 0, 30));  // a tilted parent: the turn is about the object's own up
        Object& idol = engine.createObject("Idol", &pedestal);
        idol.setLocalRotation(eulerDegrees(20, 45, 0));
        idol.addComponent<SimpleRotation>();
        const Vec3 up = idol.up(), forward = idol.forward();
        engine.time().setTimeScale(c.timeScale);
        for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);

        const Vec3 upAfter = idol.up(), forwardAfter = idol.forward();
        EXPECT_NEAR(glm::length(upAfter - up), 0.f, 1e-4f);
        const float turned = glm::degrees(
            std::atan2(glm::length(glm::cross(forward, forwardAfter)), glm::dot(forward, forwardAfter)));
        EXPECT_NEAR(turned, c.degrees, 0.01f);
        // Seen from above the object's own up, the forward turns clockwise (to the right), as a turn
        // about +y does in the game's left-handed world.
        if (c.degrees > 0) {
            EXPECT_GT(glm::dot(glm::cross(forward, forwardAfter), up), 0.f);
        }
    }
}
