// The world-space form of a collider for one test: an axis-aligned box or a vertical capsule (a sphere
// is a capsule whose segment has no length), with the overlap, push-out and ray tests between them.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

class Object;

struct CollisionShape {
    enum class Kind : uint8_t { Capsule, Box };
    Kind kind = Kind::Box;
    Vec3 min{0}, max{0};  // world bounds; for a box, the box itself
    // Capsule: the vertical segment from (x, y0, z) to (x, y1, z), y0 <= y1, swept by `radius`.
    float x = 0, z = 0, y0 = 0, y1 = 0, radius = 0;

    static CollisionShape box(Vec3 center, Vec3 halfExtents);
    static CollisionShape capsule(Vec3 center, float radius, float halfSegment);
};

// A point of an object's local space in the world, with the object's world scale and (if asked) its
// world rotation, from one walk up the hierarchy (a collider's shape is made again whenever it moved).
struct WorldFrame {
    Vec3 point{0};
    Quat rotation = identityRotation();
    Vec3 scale{1};
};
WorldFrame worldFrame(const Object& object, Vec3 localPoint, bool withRotation = true);

// True when the two shapes share interior; touching is not overlapping.
bool overlaps(const CollisionShape& a, const CollisionShape& b);
// The shortest push that takes `a` out of `b`: unit direction (away from b) and depth. False if apart.
bool separation(const CollisionShape& a, const CollisionShape& b, Vec3& normal, float& depth);
// Where a ray (unit direction) enters the shape within maxDistance. A ray that starts inside a shape,
// or on its surface, does not hit it, so a ray cast from a character sees past its own colliders.
bool rayEntry(const CollisionShape& s, Vec3 origin, Vec3 direction, float maxDistance, float& distance,
              Vec3& normal);

}  // namespace platform
