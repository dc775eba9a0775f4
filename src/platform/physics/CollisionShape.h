// The world-space form of a collider for one test: an axis-aligned box or a vertical capsule (a sphere
// is a capsule whose segment has no length), with the overlap, push-out and ray tests between them.
#pragma once

#include <algorithm>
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
// The same for two shapes whose bounds are known to overlap (the rest of the test, here where the
// pair search can inline it).
inline bool overlapsWithinBounds(const CollisionShape& a, const CollisionShape& b) {
    using Kind = CollisionShape::Kind;
    // The distance between two closed intervals, 0 when they meet.
    auto gap = [](float a0, float a1, float b0, float b1) {
        return std::max(0.f, std::max(b0 - a1, a0 - b1));
    };
    if (a.kind == Kind::Box && b.kind == Kind::Box) return true;
    if (a.kind == Kind::Capsule && b.kind == Kind::Capsule) {
        float dx = a.x - b.x, dz = a.z - b.z, dy = gap(a.y0, a.y1, b.y0, b.y1), r = a.radius + b.radius;
        return dx * dx + dy * dy + dz * dz < r * r;
    }
    const CollisionShape& c = a.kind == Kind::Capsule ? a : b;
    const CollisionShape& box = a.kind == Kind::Box ? a : b;
    float dx = c.x - std::clamp(c.x, box.min.x, box.max.x);
    float dz = c.z - std::clamp(c.z, box.min.z, box.max.z);
    float dy = gap(c.y0, c.y1, box.min.y, box.max.y);
    return dx * dx + dy * dy + dz * dz < c.radius * c.radius;
}
// The shortest push that takes `a` out of `b`: unit direction (away from b) and depth. False if apart.
bool separation(const CollisionShape& a, const CollisionShape& b, Vec3& normal, float& depth);
// Where a ray (unit direction) enters the shape within maxDistance. A ray that starts inside a shape,
// or on its surface, does not hit it, so a ray cast from a character sees past its own colliders.
bool rayEntry(const CollisionShape& s, Vec3 origin, Vec3 direction, float maxDistance, float& distance,
              Vec3& normal);

}  // namespace platform
