/*
 * Gives the engine passed in its start-up, home, loading and gameplay scenes, each scene class
 * registering itself with that engine's scene manager.
 */
#include "app/GameScenes.h"

#include "platform/core/Engine.h"
#include "scenes/GameplayScene.h"
#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/StartupScene.h"

namespace app {

void registerGameScenes(platform::Engine& engine) {
    StartupScene::registerWith(engine.scenes());
    HomeScene::registerWith(engine.scenes());
    LoadingScene::registerWith(engine.scenes());
    GameplayScene::registerWith(engine.scenes());
}

}  // namespace app
