/*
 * Builds the upright world capsule from the collider's scaled radius and height.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace platform {

CollisionShape CapsuleCollider::upright(Vec3 worldCenter, float r, float h) {
    r = std::max(r, 0.f);
    // Height 2 and radius 0.5 leave a half segment of 0.5; a height below twice the radius gives a
    // sphere.
    return CollisionShape::capsule(worldCenter, r, std::max(h * 0.5f - r, 0.f));
}

CollisionShape CapsuleCollider::worldShape() const {
    WorldFrame f = worldFrame(object(), center, false);
    float horizontal = std::max(std::fabs(f.scale.x), std::fabs(f.scale.z));
    return upright(f.point, radius * horizontal, height * std::fabs(f.scale.y));
}

}  // namespace platform
