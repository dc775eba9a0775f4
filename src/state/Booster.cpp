#include "state/Booster.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "state/GameConstants.h"
#include "state/SavedProgress.h"

void Booster::start() {
    SavedProgress::SetGameInitialData();
    GameConstants::currentGameState = -1;
    GameConstants::Current_Scene = GameConstants::Home_Screen;

    platform::SceneManager& scenes = engine().scenes();
    if (!scenes.hasScene(GameConstants::Current_Scene)) {
        // A build without the home scene goes on the way its level buttons would: into the level of
        // currentLevel with the explorer of currentPlayer, through the loading screen.
        GameConstants::isGamePlayed = true;
        GameConstants::Current_Scene = GameConstants::Game_Play_Screen;
        scenes.loadScene(GameConstants::Loading_Screen);
        return;
    }
    scenes.loadSceneInBackground(GameConstants::Current_Scene);
}
