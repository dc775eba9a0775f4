// Moves a character as an upright capsule with collide-and-slide against solid colliders: sideways
// motion slides along walls and never passes through them however long the step, low ledges up to
// stepHeight are stepped onto, and vertical motion stops on floors, ceilings and the physics ground.
// There is no gravity here: the explorer walks on flat floors and its jump is an animation only.
//
// The capsule is the controller's own form for moves; trigger contacts come from the collider
// components on its object and children (the explorer carries a capsule collider for its contacts).
// The object's own colliders never block its moves. A move asks the physics only for the solids near
// the bounds it sweeps, and reports itself to the physics, so that the moves and ray casts after it
// need not look at every collider again.
#pragma once

#include <cstdint>

#include "platform/physics/Body.h"
#include "platform/physics/CollisionShape.h"

namespace platform {

namespace contact {
inline constexpr uint8_t kNone = 0;
inline constexpr uint8_t kSides = 1;
inline constexpr uint8_t kAbove = 2;
inline constexpr uint8_t kBelow = 4;
}  // namespace contact

class CharacterController : public ComponentOf<CharacterController, Body> {
  public:
    float radius = 0.5f;
    float height = 2.f;       // full height, caps included
    Vec3 center{0, 0, 0};     // in the object's local space; (0, height/2, 0) when the pivot is at the feet
    float skin = 0.02f;       // gap kept to what it slides along
    float stepHeight = 0.3f;  // solids whose top is this close above the feet are floor, not wall

    CharacterController() = default;
    CharacterController(const CharacterController& other);

    // Moves by `motion` (world metres) and returns what was touched (contact::k...).
    uint8_t move(Vec3 motion);

    // True when the last move ended standing on a floor, a solid or the physics ground.
    bool grounded() const { return grounded_; }
    uint8_t contacts() const { return contacts_; }
    // Displacement of the last move over the frame (or fixed step) time it was made in.
    Vec3 velocity() const override { return velocity_; }
    // The capsule where the controller stands now.
    CollisionShape capsule() const;

  private:
    Vec3 velocity_{0};
    bool grounded_ = false;
    uint8_t contacts_ = contact::kNone;
};

}  // namespace platform
