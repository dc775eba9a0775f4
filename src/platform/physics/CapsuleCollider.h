// An upright capsule collider: `height` is the full height, caps included. It stays vertical whatever
// the object's rotation (characters turn about the vertical only); its radius follows the larger of the
// horizontal world scales and its height the vertical one.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
  public:
    float radius = 0.5f;
    float height = 2.f;

    CapsuleCollider() = default;
    CapsuleCollider(float r, float h, bool isTrigger = false) : radius(r), height(h) { trigger = isTrigger; }

    CollisionShape worldShape() const override;
    Form form() const override { return {center, Vec3(radius, height, 0)}; }

    // The upright capsule of this radius and height centred on a world point.
    static CollisionShape upright(Vec3 worldCenter, float radius, float height);
};

}  // namespace platform
