// Ray casts: the first solid along the ray, its point, normal and object; triggers, layers, disabled
// colliders and colliders that contain the origin are passed through; and the grid finds what testing
// every collider finds.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

// Checks ray casts in two ways. The first test casts a table of rays through one fixed scene and
// compares object, distance, normal and point with values worked out by hand. The second fills a
// room at random, keeps moving things, and compares each cast with a plain loop over all the
// colliders. That loop calls the same shape test on freshly made world shapes, so a difference
// points to how the cast picks its candidates or keeps their shapes.
TEST(Raycast, ReturnsTheFirstSolidAlongTheRay) {
    struct Case {
        const char* name;
        // The direction need not have unit length. Distances are still in metres, so (0, 0, 7)
        // reports 4.5 for the wall just as (0, 0, 1) does.
        Vec3 origin, direction;
        float maxDistance;
        // One bit for each layer: 1u << 3 lets only layer 3 through, and its complement lets
        // through everything else.
        uint32_t mask;
        bool triggers;
        // Name of the object the hit reports, which is the body's object when the collider sits on
        // a child of a body.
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
    // The ray that starts inside the wall at z 5 meets this sphere at 10 - 1 = 9, a distance of 4.
    at("pillar", Vec3(0, 1, 10)).addComponent<SphereCollider>(1.f);
    at("low", Vec3(0, 1, -5)).addComponent<BoxCollider>(Vec3(1)).layer = 3;
    // The side faces the origin at x = 4 - 0.5 = 3.5, and a ray down from y 10 meets the top after
    // 7 m.
    at("column", Vec3(4, 1, 0)).addComponent<CapsuleCollider>(0.5f, 4.f);  // top of the cap at y 3
    // Its front face at z 2.5 is nearer than the wall's at 4.5, so the wall cases fail if a
    // disabled collider is still found.
    at("gone", Vec3(0, 1, 3)).addComponent<BoxCollider>(Vec3(1)).setEnabled(false);
    Object& explorer = at("explorer", Vec3(20, 0, 0));
    // The capsule's lowest point is exactly at the pivot, where the ray from the feet starts. That
    // ray has to go on to the back wall's face at z -2.5.
    explorer.addComponent<CapsuleCollider>(0.5f, 2.f).center = Vec3(0, 1, 0);  // stands on its pivot
    at("backWall", Vec3(20, 0.5f, -3)).addComponent<BoxCollider>(Vec3(4, 2, 1));
    Object& walker = at("walker", Vec3(-2, 1, 0));
    walker.addComponent<CharacterController>();
    Object& hand = engine.createObject("hand", &walker);
    hand.setLocalPosition(Vec3(-0.5f, 0, 0));
    // The walker has no collider of its own, only this one. Its near side is at x = -2 - 0.5 - 0.2
    // = -2.7, which is 7.3 m from a ray starting at -10.
    hand.addComponent<SphereCollider>(0.2f);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RayHit hit;
        bool found = engine.physics().raycast(c.origin, c.direction, c.maxDistance, hit, c.mask, c.triggers);
        // Stops the test on a mismatch, because the checks below read the hit and compare against
        // a name that is null when no hit is expected.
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

TEST(Raycast, GridFindsTheSameHitsAsTestingEveryCollider) {
    // A dense room: a floor, long walls, props, pick-ups and walking bodies; between the casts props
    // are thrown about and bodies walk, with and without steps in between.
    Engine engine;
    // A fixed seed repeats the same scene and rays in each run, so the round and ray numbers in a
    // failure can be found again.
    Random random(5);
    // The order matters to the throws below: index 0 is the floor, 1 to 4 the walls, 5 to 154 the
    // props, and the walking bodies follow.
    std::vector<Collider*> all;
    auto item = [&](Vec3 at) -> Object& {
        Object& o = engine.createObject("item");
        o.setPosition(at);
        return o;
    };
    all.push_back(&item(Vec3(0, -0.5f, 0)).addComponent<BoxCollider>(Vec3(40, 1, 40)));
    for (int i = 0; i < 4; ++i) {
        Object& wall = item(Vec3(-15.f + 10.f * static_cast<float>(i), 1, 0));
        // Walls 1 and 3 are turned to run along x, so long boxes cross the room both ways.
        if (i % 2) wall.setRotation(eulerDegrees(0, 90, 0));
        all.push_back(&wall.addComponent<BoxCollider>(Vec3(0.5f, 2, 30)));
    }
    for (int i = 0; i < 150; ++i) {
        Object& o = item(Vec3(random.range(-20.f, 20.f), random.range(0.f, 2.f), random.range(-20.f, 20.f)));
        Collider* c;
        if (i % 3 == 0)
            c = &o.addComponent<BoxCollider>(Vec3(random.range(0.2f, 3.f)));
        else if (i % 3 == 1)
            c = &o.addComponent<CapsuleCollider>(0.3f, 2.f);
        else
            c = &o.addComponent<SphereCollider>(random.range(0.1f, 1.f));
        // Steps of 4 against the shapes' steps of 3 give triggers of all three forms: 0 is a box,
        // 4 a capsule, 8 a sphere.
        c->trigger = i % 4 == 0;
        all.push_back(c);
    }
    std::vector<Object*> bodies;
    for (int i = 0; i < 20; ++i) {
        Object& o = item(Vec3(random.range(-20.f, 20.f), 1, random.range(-20.f, 20.f)));
        // Kinematic, so that gravity does not pull the bodies down during steps and only the
        // translations below move them.
        o.addComponent<Rigidbody>().kinematic = true;
        all.push_back(&o.addComponent<CapsuleCollider>(0.4f, 1.8f));
        bodies.push_back(&o);
    }
    // The reference answer: the nearest collider the ray enters, or null with the full reach when
    // there is none. It ignores layers, which matches the casts below because they ask for all
    // layers.
    auto everyCollider = [&](Vec3 from, Vec3 dir, float reach, bool triggers, const Collider*& nearest) {
        float best = reach;
        nearest = nullptr;
        const Vec3 unit = dir / glm::length(dir);  // as the ray cast makes it
        for (const Collider* c : all) {
            float t;
            Vec3 n;
            if (c->trigger && !triggers) continue;
            // The reach shrinks to the best distance so far. The first hit is taken even at
            // exactly the full reach, and on a tie the earlier collider stays.
            if (rayEntry(c->worldShape(), from, unit, best, t, n) && (!nearest || t < best)) {
                best = t;
                nearest = c;
            }
        }
        return best;
    };
    engine.frame(0.02);
    int hits = 0;
    for (int round = 0; round < 40; ++round) {
        // Starting at 5 leaves the floor and the walls where they are.
        for (int k = 0; k < 4; ++k)
            all[static_cast<size_t>(random.range(5, 155))]->object().translate(
                Vec3(random.range(-4.f, 4.f), 0, random.range(-4.f, 4.f)));
        for (Object* b : bodies) b->translate(Vec3(random.range(-0.5f, 0.5f), 0, random.range(-0.5f, 0.5f)));
        // Two rounds in three cast straight after the moves, so the casts must find colliders at
        // places no step has seen yet.
        if (round % 3 == 0) engine.frame(0.02);
        for (int k = 0; k < 25; ++k) {
            const Vec3 from(random.range(-22.f, 22.f), random.range(0.f, 3.f), random.range(-22.f, 22.f));
            Vec3 dir(random.range(-1.f, 1.f), random.range(-0.3f, 0.3f), random.range(-1.f, 1.f));
            // A slight tilt along z keeps these rays from being exactly vertical: k = 5 points
            // down with z 0.005. For k = 0 the next line replaces the direction.
            if (k % 5 == 0) dir = Vec3(0, k % 2 ? -1.f : 1.f, 0.001f * static_cast<float>(k));  // upright
            if (k % 7 == 0) dir = Vec3(1, 0, 0);  // along a row of cells
            // 200 m goes far beyond the 40 m room, so these rays also run on through empty space.
            const float reach = k % 6 == 0 ? 200.f : random.range(0.5f, 30.f);
            const bool triggers = k % 3 == 0;
            const Collider* nearest;
            const float distance = everyCollider(from, dir, reach, triggers, nearest);
            RayHit hit;
            const bool found = engine.physics().raycast(from, dir, reach, hit, Physics::kAllLayers, triggers);
            ASSERT_EQ(found, nearest != nullptr) << "round " << round << " ray " << k;
            if (!found) continue;
            ++hits;
            EXPECT_EQ(hit.collider, nearest) << "round " << round << " ray " << k;
            // Exact equality is meant, since both sides should run the same arithmetic on the same
            // shape and unit direction.
            EXPECT_EQ(hit.distance, distance) << "round " << round << " ray " << k;
        }
    }
    // Of 40 x 25 = 1000 rays. Without this, a scene in which both sides always missed would pass.
    EXPECT_GT(hits, 400);  // most rays meet something, near and far
}
