/*
 * Sends the object's navigation agent to the goal once and then watches it from update() until it
 * gets there. The joystick's callbacks halt and resume that same agent, and its own stopped flag
 * is the state they share, so the walker keeps no copy of it. Only the arrival is remembered here.
 */
#include "ExampleWalker.h"

#include "ExampleScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Trace.h"
#include "platform/nav/NavAgent.h"
#include "platform/ui/Joystick.h"

namespace example {

void ExampleWalker::start() {
    if (stick) {
        // The joystick outlives no one in particular: its callbacks reach the walker through a weak handle.
        platform::Ref<ExampleWalker> self(this);
        stick->onDrag = [self](const platform::Joystick& j) {
            if (self) self->held(j);
        };
        stick->onRelease = [self](const platform::Joystick&) {
            if (self) self->letGo();
        };
    }
    auto* agent = getComponent<platform::NavAgent>();
    if (!agent || !goal) return;
    agent->setDestination(goal->position());
    engine().trace().record(ExampleEvents::kWalker, [&] {
        return nlohmann::json{{"object", object().name()}, {"stage", "set off"}, {"goal", goal->name()}};
    });
}

void ExampleWalker::held(const platform::Joystick& j) {
    auto* agent = getComponent<platform::NavAgent>();
    if (!agent) return;
    // Tested before stop() so that repeated drag calls record a single halt.
    if (!agent->isStopped())
        engine().trace().record(ExampleEvents::kWalker, [&] {
            return nlohmann::json{
                {"object", object().name()}, {"stage", "halted"}, {"axes", {j.horizontal(), j.vertical()}}};
        });
    agent->stop();
}

void ExampleWalker::letGo() {
    auto* agent = getComponent<platform::NavAgent>();
    // Letting go without an earlier halt changes nothing and records nothing.
    if (!agent || !agent->isStopped()) return;
    agent->resume();
    engine().trace().record(ExampleEvents::kWalker, [&] {
        return nlohmann::json{{"object", object().name()}, {"stage", "walks on"}};
    });
}

void ExampleWalker::update() {
    auto* agent = getComponent<platform::NavAgent>();
    // arrived_ keeps the arrival to one record, and the path test keeps a distance read without a
    // path from counting as one.
    if (!agent || arrived_ || !agent->hasPath()) return;
    // The 0.01 allows for rounding: with a stopping distance of 0.5, the walker has arrived at
    // 0.51.
    if (agent->remainingDistance() <= agent->stoppingDistance + 0.01f) {
        arrived_ = true;
        const platform::Vec3 p = object().position();
        engine().trace().record(ExampleEvents::kWalker, [&] {
            return nlohmann::json{{"object", object().name()}, {"stage", "arrived"}, {"at", {p.x, p.y, p.z}}};
        });
    }
}

}  // namespace example
