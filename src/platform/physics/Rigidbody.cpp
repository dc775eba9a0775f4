/*
 * Takes forces as they come: lasting ones gather in acceleration_ for the next step, instant ones
 * change velocity_ at once.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

namespace platform {

// Only the settings are copied; velocity, gathered forces and slot_ start from their defaults.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf<Rigidbody, Body>(other),
      mass(other.mass),
      drag(other.drag),
      gravity(other.gravity),
      kinematic(other.kinematic) {}

void Rigidbody::addForce(Vec3 force, ForceKind kind) {
    if (kinematic) return;
    // Keeps a zero or negative mass from dividing by zero or reversing the force.
    const float m = std::max(mass, 1e-4f);
    switch (kind) {
        case ForceKind::Force:
            acceleration_ += force / m;
            break;
        case ForceKind::Acceleration:
            acceleration_ += force;
            break;
        case ForceKind::Impulse:
            velocity_ += force / m;
            break;
        case ForceKind::Velocity:
            velocity_ += force;
            break;
    }
}

void Rigidbody::setVelocity(Vec3 v) {
    if (!kinematic) velocity_ = v;
}

void Rigidbody::onEnable() {
    placed_ = false;
    engine().physics().add(*this);
}

void Rigidbody::onDisable() {
    engine().physics().remove(*this);
    // Forces still waiting must not act once the body is enabled again.
    acceleration_ = Vec3(0);
}

}  // namespace platform
