// A moving body: a character controller, a rigid body or a navigation agent. Colliders on its object,
// and on children that have no body of their own, belong to it; trigger events are only tested for
// pairs in which at least one collider belongs to a moving body, and they are delivered to the
// components of the body's object.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Body : public Component {
public:
    // World velocity over the last step, for steering and for the renderer's motion cues.
    virtual Vec3 velocity() const { return Vec3(0); }
};

}  // namespace platform
