// Collide-and-slide of the character controller: stops at walls, slides along them, never passes
// through however long the move, steps onto low ledges, ignores triggers and its own colliders.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {
// Puts a walking body among walls, a pillar, a ledge and a floor, moves it, and checks where it
// ends and which contacts it reports. A helper builds that body with a solid capsule and a trigger
// sphere of its own, so each test also shows that these do not stop it. One test runs a table of
// single moves, another repeats a small move over 300 frames, and the last makes a zero move from
// inside a wall. The expected positions include the skin, the small gap a move leaves before a
// wall.
constexpr float kSkin = 0.02f;

Object& solidBox(Engine& e, Vec3 center, Vec3 size, bool trigger = false) {
    Object& o = e.createObject("box");
    o.setPosition(center);
    o.addComponent<BoxCollider>(size, trigger);
    return o;
}

// An explorer standing on the ground at the origin, with its own solid capsule and a trigger fist.
CharacterController& explorer(Engine& e) {
    Object& o = e.createObject("explorer");
    CharacterController& c = o.addComponent<CharacterController>();
    // Lifts the capsule's middle 1 m above the pivot, so the object's position is at its feet and
    // the expected y values are foot heights.
    c.center = Vec3(0, 1, 0);
    c.skin = kSkin;
    o.addComponent<CapsuleCollider>(0.5f, 2.f).center = Vec3(0, 1, 0);
    Object& fist = e.createObject("fist", &o);
    // The sphere reaches x = 0.9, past the capsule's side at 0.5, so when the body stops at a wall
    // the fist is well inside it and must not hold the body back.
    fist.setLocalPosition(Vec3(0.6f, 1, 0));
    fist.addComponent<SphereCollider>(0.3f, true);
    return c;
}
}  // namespace

TEST(CharacterController, MovesAreStoppedAndSlidByWalls) {
    struct Case {
        const char* name;
        std::function<void(Engine&)> build;
        Vec3 motion;
        Vec3 expected;
        float tolerance;
        // Compared as a whole mask, so an extra flag fails too. The ledge case expects none
        // although the ledge's side stands in the way.
        uint8_t contacts;
    };
    // A wall whose face is at x = 1, long along z.
    auto wall = [](Engine& e) { solidBox(e, Vec3(1.5f, 1.5f, 0), Vec3(1, 3, 20)); };
    // A stop at the wall is the face at 1, less the radius 0.5 and the skin 0.02, which gives x =
    // 0.48.
    const Case cases[] = {
        {"free move", [](Engine&) {}, Vec3(2, 0, 1), Vec3(2, 0, 1), 1e-5f, contact::kNone},
        {"straight into a wall stops a skin short", wall, Vec3(3, 0, 0), Vec3(0.5f - kSkin, 0, 0), 1e-3f,
         contact::kSides},
        {"a long move does not tunnel", wall, Vec3(60, 0, 0), Vec3(0.5f - kSkin, 0, 0), 1e-3f,
         contact::kSides},
        {"at an angle slides along, keeping all of the motion along the wall", wall, Vec3(3, 0, 3),
         Vec3(0.5f - kSkin, 0, 3), 1e-3f, contact::kSides},
        {"away from a wall is free", wall, Vec3(-1, 0, 0.5f), Vec3(-1, 0, 0.5f), 1e-5f, contact::kNone},
        {"round obstacle",
         [](Engine& e) {
             Object& o = e.createObject("pillar");
             o.setPosition(Vec3(2, 1, 0));
             // Centred at y 1 and 4 m tall, it presents its straight side to the explorer's whole
             // height. The stop is 2 - 0.5 - 0.5 - 0.02 = 0.98.
             o.addComponent<CapsuleCollider>(0.5f, 4.f);
         },
         Vec3(3, 0, 0), Vec3(1 - kSkin, 0, 0), 1e-3f, contact::kSides},
        {"into a corner",
         [](Engine& e) {
             solidBox(e, Vec3(1.5f, 1.5f, 0), Vec3(1, 3, 20));
             solidBox(e, Vec3(0, 1.5f, 1.5f), Vec3(20, 3, 1));
         },
         Vec3(2, 0, 3), Vec3(0.5f - kSkin, 0, 0.5f - kSkin), 2e-2f, contact::kSides},
        {"a trigger does not block",
         [](Engine& e) { solidBox(e, Vec3(1.5f, 1.5f, 0), Vec3(1, 3, 20), true); }, Vec3(3, 0, 0),
         Vec3(3, 0, 0), 1e-5f, contact::kNone},
        {"a low ledge is stepped onto", [](Engine& e) { solidBox(e, Vec3(2, 0.1f, 0), Vec3(2, 0.2f, 2)); },
         Vec3(2, 0, 0), Vec3(2, 0.2f, 0), 1e-4f, contact::kNone},
        {"down stops on the floor", [](Engine& e) { solidBox(e, Vec3(0, -2.5f, 0), Vec3(4, 1, 4)); },
         Vec3(0, -5, 0), Vec3(0, -2, 0), 1e-4f, contact::kBelow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        // Without this the ground would catch the downward move before it reached the floor box,
        // whose top is at y -2.
        engine.physics().setGround(false);
        CharacterController& player = explorer(engine);
        c.build(engine);
        // No frame has run yet, so the move has to find colliders that were added just before it.
        uint8_t contacts = player.move(c.motion);
        Vec3 at = player.object().position();
        EXPECT_NEAR(at.x, c.expected.x, c.tolerance);
        EXPECT_NEAR(at.y, c.expected.y, c.tolerance);
        EXPECT_NEAR(at.z, c.expected.z, c.tolerance);
        EXPECT_EQ(contacts, c.contacts);
    }
}

TEST(CharacterController, WalkingAlongAWallForManyFramesNeverEntersIt) {
    Engine engine;
    CharacterController& player = explorer(engine);
    solidBox(engine, Vec3(1.5f, 1.5f, 0), Vec3(1, 3, 40));
    // The gap runs from x = -0.05 to 1. The capsule is 1 m wide and needs a skin on both sides,
    // 1.04 in all, which leaves 0.01 to spare.
    Object& pillar = engine.createObject("pillar");  // leaves a gap 1.05 wide to squeeze through
    pillar.setPosition(Vec3(-0.45f, 1, 6));
    pillar.addComponent<SphereCollider>(0.4f);
    for (int i = 0; i < 300; ++i) {
        // The x part presses into the wall in each frame, and only the z part can carry the body
        // on.
        player.move(Vec3(0.04f, 0, 0.06f));
        engine.frame(0.02);
        CollisionShape me = player.capsule();
        EXPECT_LE(me.x + me.radius, 1.f) << "frame " << i;
        Vec3 p = player.object().position();
        // 0.9 is the sum of the radii 0.4 and 0.5. Distance in the ground plane is enough because
        // the sphere's centre is level with the middle of the capsule.
        EXPECT_GE(glm::length(Vec2(p.x + 0.45f, p.z - 6)), 0.9f - 1e-3f) << "frame " << i;
    }
    // Unhindered, 300 moves of 0.06 give z = 18, still short of the wall's end at 20, so 15 allows
    // for some loss at the pillar.
    EXPECT_GT(player.object().position().z, 15.f);  // it kept sliding
    EXPECT_TRUE(player.grounded());
    EXPECT_NEAR(player.velocity().z, 0.06f / 0.02f, 1e-3f);
}

TEST(CharacterController, IsPushedOutOfAWallThatMovedOntoIt) {
    Engine engine;
    CharacterController& player = explorer(engine);
    solidBox(engine, Vec3(0.6f, 1.5f, 0), Vec3(1, 3, 4));  // face at x = 0.1, inside the capsule
    // With no motion to sweep, only resolving the existing overlap can move the body. The capsule
    // reaches x = 0.5 at first and has to back off by at least 0.4.
    player.move(Vec3(0, 0, 0));
    EXPECT_LE(player.capsule().max.x, 0.1f);
}
