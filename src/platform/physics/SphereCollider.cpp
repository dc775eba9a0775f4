/*
 * Gives the sphere as a capsule without length.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace platform {

CollisionShape SphereCollider::worldShape() const {
    WorldFrame f = worldFrame(object(), center, false);
    // A mirrored scale of (-2, 1, 1) doubles the radius instead of making it negative.
    float s = std::max({std::fabs(f.scale.x), std::fabs(f.scale.y), std::fabs(f.scale.z)});
    return CollisionShape::capsule(f.point, radius * s, 0.f);
}

}  // namespace platform
