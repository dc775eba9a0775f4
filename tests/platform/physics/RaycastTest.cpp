// Ray casts: the first solid along the ray, its point, normal and object; triggers, layers, disabled
// colliders and colliders that contain the origin are passed through.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

TEST(Raycast, ReturnsTheFirstSolidAlongTheRay) {
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float maxDistance;
        uint32_t mask;
        bool triggers;
        const char* object;  // nullptr: no hit
        float distance;
        Vec3 normal;
    };
    // Along +z from the origin: a trigger at z 2, a wall at z 5 (front face 4.5), a pillar at z 10, and a
    // box on layer 3 at z -5. Above: a capsule standing at (4, 0, 0).
    const Case cases[] = {
        {"nearest solid", Vec3(0, 1, 0), Vec3(0, 0, 1), 100, Physics::kAllLayers, false, "wall", 4.5f,
         Vec3(0, 0, -1)},
        {"unnormalised direction", Vec3(0, 1, 0), Vec3(0, 0, 7), 100, Physics::kAllLayers, false, "wall",
         4.5f, Vec3(0, 0, -1)},
        {"too short", Vec3(0, 1, 0), Vec3(0, 0, 1), 4, Physics::kAllLayers, false, nullptr, 0, Vec3(0)},
        {"triggers when asked", Vec3(0, 1, 0), Vec3(0, 0, 1), 100, Physics::kAllLayers, true, "trigger", 1.5f,
         Vec3(0, 0, -1)},
        {"from inside the wall", Vec3(0, 1, 5), Vec3(0, 0, 1), 100, Physics::kAllLayers, false, "pillar", 4.f,
         Vec3(0, 0, -1)},
        {"layer masked out", Vec3(0, 1, 0), Vec3(0, 0, -1), 100, ~(1u << 3), false, nullptr, 0, Vec3(0)},
        {"layer in the mask", Vec3(0, 1, 0), Vec3(0, 0, -1), 100, 1u << 3, false, "low", 4.5f, Vec3(0, 0, 1)},
        {"capsule side", Vec3(0, 1, 0), Vec3(1, 0, 0), 100, Physics::kAllLayers, false, "column", 3.5f,
         Vec3(-1, 0, 0)},
        {"capsule top", Vec3(4, 10, 0), Vec3(0, -1, 0), 100, Physics::kAllLayers, false, "column", 7.f,
         Vec3(0, 1, 0)},
        {"the child of a body reports the body", Vec3(-10, 1, 0), Vec3(1, 0, 0), 100, Physics::kAllLayers,
         false, "walker", 7.3f, Vec3(-1, 0, 0)},
        {"from an explorer's feet, past the explorer", Vec3(20, 0, 0), Vec3(0, 0, -1), 100,
         Physics::kAllLayers, false, "backWall", 2.5f, Vec3(0, 0, 1)},
        {"nothing there", Vec3(0, 1, 0), Vec3(0, 1, 0), 100, Physics::kAllLayers, false, nullptr, 0, Vec3(0)},
    };
    Engine engine;
    auto at = [&](const char* name, Vec3 p) -> Object& {
        Object& o = engine.createObject(name);
        o.setPosition(p);
        return o;
    };
    at("trigger", Vec3(0, 1, 2)).addComponent<BoxCollider>(Vec3(1), true);
    at("wall", Vec3(0, 1, 5)).addComponent<BoxCollider>(Vec3(4, 2, 1));
    at("pillar", Vec3(0, 1, 10)).addComponent<SphereCollider>(1.f);
    at("low", Vec3(0, 1, -5)).addComponent<BoxCollider>(Vec3(1)).layer = 3;
    at("column", Vec3(4, 1, 0)).addComponent<CapsuleCollider>(0.5f, 4.f);  // top of the cap at y 3
    at("gone", Vec3(0, 1, 3)).addComponent<BoxCollider>(Vec3(1)).setEnabled(false);
    Object& explorer = at("explorer", Vec3(20, 0, 0));
    explorer.addComponent<CapsuleCollider>(0.5f, 2.f).center = Vec3(0, 1, 0);  // stands on its pivot
    at("backWall", Vec3(20, 0.5f, -3)).addComponent<BoxCollider>(Vec3(4, 2, 1));
    Object& walker = at("walker", Vec3(-2, 1, 0));
    walker.addComponent<CharacterController>();
    Object& hand = engine.createObject("hand", &walker);
    hand.setLocalPosition(Vec3(-0.5f, 0, 0));
    hand.addComponent<SphereCollider>(0.2f);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RayHit hit;
        bool found = engine.physics().raycast(c.origin, c.direction, c.maxDistance, hit, c.mask, c.triggers);
        ASSERT_EQ(found, c.object != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.object->name(), c.object);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.f, 1e-4f);
        EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.f,
                    1e-4f);
    }
    RayHit hit;
    ASSERT_TRUE(engine.physics().raycast(Vec3(-10, 1, 0), Vec3(1, 0, 0), 100, hit));
    EXPECT_EQ(&hit.collider->object(), &hand);  // the collider itself is the hand's
}
