/*
 * Enters a collider in the physics list on enable, takes it out on disable, and finds the body it
 * belongs to.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/Physics.h"

namespace platform {

Collider::Collider(const Collider& other)
    : Component(other), trigger(other.trigger), center(other.center), layer(other.layer) {}

Collider::~Collider() {
    // The engine disables every component before freeing it; this only guards teardown paths.
    if (registered()) engine().physics().remove(*this);
}

void Collider::onEnable() {
    engine().physics().add(*this);
}

void Collider::onDisable() {
    if (registered()) engine().physics().remove(*this);
}

Body* Collider::body() const {
    // An unregistered collider has no entry in the physics to ask, so its body is searched for
    // from its object.
    if (registered()) return engine().physics().bodyOf(*this);
    return Physics::findBody(object());
}

Object& Collider::owner() const {
    Body* b = body();
    return b ? b->object() : object();
}

}  // namespace platform
