#include "app/ExampleScene.h"

#include "app/ExampleTimeline.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

namespace app {

void ExampleScene::registerIn(platform::Engine& engine) {
    engine.scenes().registerScene(kName, &ExampleScene::build);
    engine.scenes().registerScene(kEndName, &ExampleScene::buildEnd);
}

void ExampleScene::build(platform::SceneBuild& build) {
    platform::Engine& engine = build.engine();
    platform::Object& conductor = engine.createObject("Conductor");
    conductor.addComponent<ExampleTimeline>();
}

void ExampleScene::buildEnd(platform::SceneBuild& build) {
    build.engine().createObject("TheEnd");
}

}  // namespace app
