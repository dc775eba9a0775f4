// Base of the colliders: a trigger volume or a solid, with a centre offset in the object's local space
// and a layer for ray casts. A collider takes part in collision while it is enabled and its object is
// active in the hierarchy; each time it starts taking part it is new to every trigger test, so a
// collider disabled and enabled again, or whose object comes back, enters again.
//
// The physics keeps each collider's world shape and makes it again only when the object's transform
// (or an ancestor's) has changed, or, at every step, when the fields that give the form (centre, size,
// radius, height) have. So a moved collider is seen at its new place at once by every test, while a
// change of those fields alone is seen from the next step on. Trigger and layer are read afresh by
// every query and every step.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/CollisionShape.h"

namespace platform {

class Body;
class Physics;

class Collider : public Component {
  public:
    // Trigger volumes report entries; solids also block character controllers, rigid bodies and rays.
    bool trigger = false;
    Vec3 center{0, 0, 0};
    // 0..31; ray casts choose layers with a mask.
    uint8_t layer = 0;

    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    // The world form of this collider now (boxes: the world-aligned bounds of the rotated box;
    // capsules and spheres stay upright).
    virtual CollisionShape worldShape() const = 0;
    // The moving body this collider belongs to: the nearest body on its object or an ancestor, or none.
    Body* body() const;
    // Where trigger events for this collider go: the body's object, else the collider's own object.
    Object& owner() const;
    bool registered() const { return slot_ >= 0; }

    // The fields besides the transform that give the world shape, so that the physics can tell when
    // they change: the centre, and the size (box) or radius and height (capsule, sphere) as `extent`.
    struct Form {
        Vec3 center{0}, extent{0};
    };
    virtual Form form() const = 0;

    void onEnable() final;
    void onDisable() final;

  private:
    friend class Physics;
    int32_t slot_ = -1;    // index in the physics list while registered
    uint32_t serial_ = 0;  // new for every registration: trigger pairs are remembered by serials
};

}  // namespace platform
