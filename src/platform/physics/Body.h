// A moving body: a character controller, a rigid body or a navigation agent. Colliders on its object,
// and on children that have no body of their own, belong to it; trigger events are only tested for
// pairs in which at least one collider belongs to a moving body, and they are delivered to the
// components of the body's object.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Body : public Component {
  public:
    Body() { ++census_; }
    Body(const Body& other) : Component(other) { ++census_; }
    ~Body() override { ++census_; }

    // World velocity over the last step, for steering and for the renderer's motion cues.
    virtual Vec3 velocity() const { return Vec3(0); }

    // Moves on whenever a body is made or freed, so that colliders know to look for their body again
    // (a body added after its colliders were enabled still claims them). Enabled or not, a body on an
    // object makes that object's colliders part of it. Counted per thread, as engines run one per thread.
    static uint64_t census() { return census_; }

  private:
    friend class Physics;
    static inline thread_local uint64_t census_ = 0;
    // Kept by the physics, valid while chainBuild_ is its current build: the first of this body's
    // colliders (chained through the physics' list), and whether the body's object carries other bodies
    // below it, whose colliders move with it too.
    int32_t firstCollider_ = -1;
    uint32_t chainBuild_ = 0;
    uint32_t nestBuild_ = 0;
};

}  // namespace platform
