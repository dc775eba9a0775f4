/*
 * Sends the navigation agent to the goal once at start, then checks each update for arrival and
 * records both moments in the trace.
 */
#include "app/ExampleWalker.h"

#include "platform/core/Object.h"
#include "platform/core/Trace.h"
#include "platform/nav/NavAgent.h"

namespace app {

using platform::Trace;

void ExampleWalker::start() {
    auto* agent = getComponent<platform::NavAgent>();
    if (!agent || !goal) return;
    agent->setDestination(goal->position());
    Trace::get().record("walker", {{"object", object().name()}, {"stage", "set off"}, {"goal", goal->name()}});
}

void ExampleWalker::update() {
    auto* agent = getComponent<platform::NavAgent>();
    if (!agent || arrived_ || !agent->hasPath()) return;
    // The 0.01 margin absorbs rounding in the distance, and arrived_ keeps the arrival from being
    // recorded twice.
    if (agent->remainingDistance() <= agent->stoppingDistance + 0.01f) {
        arrived_ = true;
        const platform::Vec3 p = object().position();
        Trace::get().record("walker", {{"object", object().name()}, {"stage", "arrived"}, {"at", {p.x, p.y, p.z}}});
    }
}

}  // namespace app
