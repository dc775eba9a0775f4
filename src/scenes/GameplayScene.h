// The gameplay scene "Level_Size_Test", the one scene that serves every level: the follow camera with
// its shake, the level interface (the object tagged "HUD" with the joystick) and the LevelLoader that
// copies in the template of the level being played with the chosen explorer.
#pragma once

#include <functional>
#include <string>

namespace platform {
class Engine;
class Object;
class SceneBuild;
class SceneManager;
}  // namespace platform

class GameplayScene {
  public:
    GameplayScene() = delete;

    // Where level templates come from: the template of level `level` (0 .. Total_Levels_In_Game), or
    // null when there is none. The game reads its level files; tests set their own small levels.
    using LevelSource = std::function<platform::Object*(platform::Engine& engine, int level)>;
    static void setLevelSource(LevelSource source);
    // Back to the game's level files (content/levels/level-NN.json for level NN).
    static void useLevelFiles();
    // Every level built from this one file (a test level, a level being made), with the tables of the
    // level being played.
    static void useLevelFile(std::string path);

    static void build(platform::SceneBuild& build);
    // Registers the builder under GameConstants::Game_Play_Screen.
    static void registerWith(platform::SceneManager& scenes);

    // The level interface: its root, tagged "HUD", carries the HUD component and the joystick that
    // steers the explorer. The rest of the level interface (bars, counters, dialogs, buttons) is
    // built here too.
    static platform::Object& buildLevelInterface(platform::Engine& engine);
};
