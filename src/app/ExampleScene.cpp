/*
 * Builds two small scenes in code and registers them by name: one with a walker heading for a goal
 * and a conductor running a timed sequence, the other holding a single object.
 */
#include "app/ExampleScene.h"

#include "app/ExampleTimeline.h"
#include "app/ExampleWalker.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/SceneManager.h"

namespace app {

using platform::Vec3;

void ExampleScene::registerIn(platform::Engine& engine) {
    engine.scenes().registerScene(kName, &ExampleScene::build);
    engine.scenes().registerScene(kEndName, &ExampleScene::buildEnd);
}

void ExampleScene::build(platform::SceneBuild& build) {
    platform::Engine& engine = build.engine();

    platform::Object& lamp = engine.createObject("Lamp");
    lamp.setPosition({0, 2, 0});

    platform::Object& goal = engine.createObject("Goal");
    goal.setPosition({4, 0, 0});

    platform::Object& walker = engine.createObject("Walker");
    walker.setTag("Player");
    walker.setPosition({-4, 0, 0});
    // ExampleWalker looks this agent up on its own object when it starts, and does nothing without
    // it.
    auto& agent = walker.addComponent<platform::NavAgent>();
    // The goal lies 8 units away, about 4 seconds at this speed.
    agent.speed = 2.f;
    walker.addComponent<ExampleWalker>().goal = goal;

    platform::Object& conductor = engine.createObject("Conductor");
    conductor.addComponent<ExampleTimeline>().lamp = lamp;
}

void ExampleScene::buildEnd(platform::SceneBuild& build) { build.engine().createObject("TheEnd"); }

}  // namespace app
