// Rigid bodies: the force modes, kinematic bodies ignoring forces, and falling to rest on a solid or on
// the physics ground.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

// Steps small scenes by 0.02 s at a time and compares the velocity and position of a body with
// values worked out by hand. The three tests cover a push in each force mode, a fall onto a
// support, and a kinematic body moved from outside. A push or a move is made between frames and
// shows its effect in the frame that follows, so the order of calls matters in each test.
TEST(Rigidbody, ForceKindsChangeTheVelocityOfOneStep) {
    struct Case {
        const char* name;
        ForceKind mode;
        bool kinematic;
        float velocity;  // along x after one step, for (4, 0, 0) on a 2 kg body
    };
    const Case cases[] = {
        {"force", ForceKind::Force, false, 4.f / 2 * 0.02f},
        {"acceleration", ForceKind::Acceleration, false, 4.f * 0.02f},
        {"impulse", ForceKind::Impulse, false, 4.f / 2},
        {"velocity change", ForceKind::Velocity, false, 4.f},
        {"kinematic ignores forces", ForceKind::Velocity, true, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Object& o = engine.createObject("crate");
        Rigidbody& rb = o.addComponent<Rigidbody>();
        // A mass other than 1 sets the modes apart: the same (4, 0, 0) gives 0.04 as a force, 0.08
        // as an acceleration, 2 as an impulse and 4 as a velocity change.
        rb.mass = 2;
        rb.gravity = false;
        rb.kinematic = c.kinematic;
        rb.addForce(Vec3(4, 0, 0), c.mode);
        engine.frame(0.02);
        EXPECT_NEAR(rb.velocity().x, c.velocity, 1e-5f);
        // The position moves with the velocity already changed in this step, so the plain force
        // gives 0.04 * 0.02 = 0.0008 and not 0.
        EXPECT_NEAR(o.position().x, c.velocity * 0.02f, 1e-5f);
        engine.frame(0.02);  // a force lasts one step; the velocity stays
        // If the force were applied again, the first case would show 0.08 here.
        EXPECT_NEAR(rb.velocity().x, c.velocity, 1e-5f);
    }
}

TEST(Rigidbody, FallsAndComesToRestOnASolidOrTheGround) {
    struct Case {
        const char* name;
        bool ground;
        bool floorBox;
        // Height of the ball's centre at rest, the top of its support plus the radius 0.5. With
        // both supports the box wins, since its top at y 1 is met before the ground.
        float restY;
    };
    const Case cases[] = {
        {"on a floor box", false, true, 1.5f},
        {"on the ground", true, false, 0.5f},
        {"on a floor box above the ground", true, true, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        engine.physics().setGround(c.ground);
        if (c.floorBox) {
            Object& floor = engine.createObject("floor");
            floor.setPosition(Vec3(0, 0.5f, 0));
            floor.addComponent<BoxCollider>(Vec3(10, 1, 10));  // top at y 1
        }
        Object& ball = engine.createObject("ball");
        ball.setPosition(Vec3(0, 4, 0));
        ball.addComponent<SphereCollider>(0.5f);
        Rigidbody& rb = ball.addComponent<Rigidbody>();
        // Two seconds of simulated time, enough to fall from y 4 and settle.
        for (int i = 0; i < 100; ++i) engine.frame(0.02);
        EXPECT_NEAR(ball.position().y, c.restY, 1e-3f);
        // The velocity has to be cleared at rest. If gravity went on adding to it, the position
        // could look right while this failed.
        EXPECT_NEAR(rb.velocity().y, 0.f, 1e-3f);
    }
}

TEST(Rigidbody, KinematicBodyReportsTheVelocityItWasMovedWith) {
    Engine engine;
    Object& o = engine.createObject("platform");
    Rigidbody& rb = o.addComponent<Rigidbody>();
    rb.kinematic = true;
    // Ends a step with the body at the origin, so that the 0.1 m shift belongs to the next step
    // alone: 0.1 / 0.02 = 5.
    engine.frame(0.02);
    o.translate(Vec3(0.1f, 0, 0));
    engine.frame(0.02);
    EXPECT_NEAR(rb.velocity().x, 5.f, 1e-4f);
    // The reported velocity must not move the body a second time, which would put it at 0.1 + 5 *
    // 0.02 = 0.2.
    EXPECT_NEAR(o.position().x, 0.1f, 1e-6f);  // gravity does not pull a kinematic body
}
