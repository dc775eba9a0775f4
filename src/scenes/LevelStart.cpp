/*
 * Starts the game in a chosen level by way of a small scene of its own. The checked form of enter
 * turns words into numbers and hands them to the plain form, which registers the scene, requests
 * it and ends the frame. The scene's component then writes the choice into GameConstants and moves
 * on to the loading screen.
 */
#include "scenes/LevelStart.h"

#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/scene/SceneManager.h"
#include "scenes/StartupScene.h"
#include "state/GameConstants.h"
#include "state/SavedProgress.h"

void LevelStart::start() {
    // What the start-up scene does first, then what a level button does.
    SavedProgress::SetGameInitialData();
    GameConstants::currentGameState = -1;
    GameConstants::currentLevel = level;
    GameConstants::currentPlayer = explorer;
    GameConstants::isGamePlayed = true;
    // Loading::start reads Current_Scene to learn what to load, so it must be set before the
    // loading screen takes over.
    GameConstants::Current_Scene = GameConstants::Game_Play_Screen;
    engine().scenes().loadScene(GameConstants::Loading_Screen);
}

void LevelStart::registerIn(platform::Engine& engine, int level, int explorer) {
    engine.scenes().registerScene(kSceneName, [level, explorer](platform::SceneBuild& build) {
        StartupScene::buildServices(build);
        // level and explorer are filled in after addComponent returns, so start has to run later
        // than that; inside it, both would still be 0.
        LevelStart& start = build.engine().createObject("LevelStart").addComponent<LevelStart>();
        start.level = level;
        start.explorer = explorer;
        GameConstants::watchInTrace(build.engine().trace());
    });
}

void LevelStart::enter(platform::Engine& engine, int level, int explorer) {
    registerIn(engine, level, explorer);
    engine.scenes().loadScene(kSceneName);
    engine.scenes().endOfFrame();
}

bool LevelStart::enter(platform::Engine& engine, int level, const std::string& explorerText,
                       std::string& error) {
    int explorer = 0;
    if (!checkLevel(level, error)) {
        error = "field 'level': " + error;
        return false;
    }
    // An empty text skips the parsing and leaves explorer at 0.
    if (!explorerText.empty() && !parseExplorer(explorerText, explorer, error)) {
        error = "field 'explorer': " + error;
        return false;
    }
    enter(engine, level, explorer);
    return true;
}

bool LevelStart::checkLevel(int level, std::string& error) {
    if (level >= 0 && level <= GameConstants::Total_Levels_In_Game) return true;
    error = "the level must be between 0 and " + std::to_string(GameConstants::Total_Levels_In_Game) +
            ", got " + std::to_string(level);
    return false;
}

// Matches whole words in lower case, so "Male" is refused; on failure `explorer` keeps its value.
bool LevelStart::parseExplorer(const std::string& text, int& explorer, std::string& error) {
    if (text == "0" || text == "male")
        explorer = 0;
    else if (text == "1" || text == "female")
        explorer = 1;
    else {
        error = "the explorer must be 0 or \"male\", 1 or \"female\", got \"" + text + "\"";
        return false;
    }
    return true;
}
