// A sphere collider; its radius grows with the largest axis of the object's world scale.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
  public:
    float radius = 0.5f;

    SphereCollider() = default;
    explicit SphereCollider(float r, bool isTrigger = false) : radius(r) { trigger = isTrigger; }

    CollisionShape worldShape() const override;
    Form form() const override { return {center, Vec3(radius, 0, 0)}; }
};

}  // namespace platform
