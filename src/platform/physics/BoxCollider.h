// A box collider, tested as an axis-aligned box in the world: its size is scaled by the object's world
// scale and, when the object is turned, the box becomes the world-aligned bounds of the turned box.
// That is exact for the quarter turns that lay out the tomb's walls and a little generous otherwise.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
  public:
    Vec3 size{1, 1, 1};  // full edge lengths in the object's local space

    BoxCollider() = default;
    explicit BoxCollider(Vec3 s, bool isTrigger = false) : size(s) { trigger = isTrigger; }

    CollisionShape worldShape() const override;
    Form form() const override { return {center, size}; }
};

}  // namespace platform
