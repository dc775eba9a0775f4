/*
 * Connects a component to its object's engine: enabling, sequences and the handle registry.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/sequence/Sequence.h"

namespace platform {

Component::~Component() {
    Registry::components().remove(handle_);
}

Engine& Component::engine() const {
    return object_->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored even when the object is missing, destroyed or inactive; only the engine
    // calls are skipped.
    if (!object_ || object_->destroyed() || !object_->activeInHierarchy()) return;
    // live_ guards against enabling or disabling twice in a row.
    if (enabled && created_ && !live_)
        object_->engine().enableComponent(*this);
    else if (!enabled && live_)
        object_->engine().disableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return live_;
}

void Component::startSequence(Sequence sequence) {
    if (!object_) return;
    object_->engine().sequences().start(std::move(sequence), *object_);
}

}  // namespace platform
