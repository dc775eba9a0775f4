/*
 * Turns a box collider's local size into the world-aligned bounds that the shape tests use.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

namespace platform {

CollisionShape BoxCollider::worldShape() const {
    WorldFrame f = worldFrame(object(), center);
    // A negative scale would give negative half extents and put min above max, hence the absolute
    // value.
    Vec3 half = glm::abs(size * f.scale) * 0.5f;
    glm::mat3 r = glm::mat3_cast(f.rotation);
    // Half extents of the turned box along the world axes.
    Vec3 world{
        std::fabs(r[0][0]) * half.x + std::fabs(r[1][0]) * half.y + std::fabs(r[2][0]) * half.z,
        std::fabs(r[0][1]) * half.x + std::fabs(r[1][1]) * half.y + std::fabs(r[2][1]) * half.z,
        std::fabs(r[0][2]) * half.x + std::fabs(r[1][2]) * half.y + std::fabs(r[2][2]) * half.z,
    };
    return CollisionShape::box(f.point, world);
}

}  // namespace platform
