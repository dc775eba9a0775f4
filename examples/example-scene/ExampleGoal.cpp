/*
 * Records an event in the engine's trace when a collider enters the trigger, naming both objects
 * and giving the entering object's position rather than the trigger's own.
 */
#include "ExampleGoal.h"

#include "ExampleScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider.h"

namespace example {

void ExampleGoal::onEnterTrigger(platform::Collider& other) {
    const platform::Vec3 p = other.owner().position();
    engine().trace().record(ExampleEvents::kTrigger, [&] {
        return nlohmann::json{
            {"trigger", object().name()}, {"other", other.owner().name()}, {"at", {p.x, p.y, p.z}}};
    });
}

}  // namespace example
