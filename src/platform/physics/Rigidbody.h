// A rigid body: a moving body that accepts forces and falls under gravity, integrated in every fixed
// step and pushed out of solid colliders (its own solid colliders give its form; without any it is a
// point). A kinematic body ignores forces and is moved by the game; it still counts as a moving body for
// trigger tests and reports the velocity of its last step. Bodies do not turn.
//
// An object that is moved by a character controller keeps its rigid body kinematic: the controller
// decides where it goes, and forces added to it are then ignored.
#pragma once

#include <cstdint>

#include "platform/physics/Body.h"

namespace platform {

enum class ForceKind : uint8_t {
    Force,         // newtons, spread over the next step (divided by mass)
    Acceleration,  // metres per second squared over the next step (mass ignored)
    Impulse,       // newton-seconds, at once (divided by mass)
    Velocity,      // metres per second, at once (mass ignored)
};

class Rigidbody : public ComponentOf<Rigidbody, Body> {
  public:
    float mass = 1.f;
    float drag = 0.f;  // fraction of the velocity lost per second
    bool gravity = true;
    bool kinematic = false;

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);

    void addForce(Vec3 force, ForceKind kind = ForceKind::Force);
    Vec3 velocity() const override { return velocity_; }
    void setVelocity(Vec3 v);

    void onEnable() override;
    void onDisable() override;

  private:
    friend class Physics;
    Vec3 velocity_{0};
    Vec3 acceleration_{0};  // forces and accelerations gathered for the next step
    Vec3 lastPosition_{0};
    int32_t slot_ = -1;
    bool placed_ = false;       // lastPosition_ is known
    uint64_t seenVersion_ = 0;  // the object's transform version at lastPosition_, when kinematic
};

}  // namespace platform
