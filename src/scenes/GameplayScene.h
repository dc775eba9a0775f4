// The gameplay scene "Level_Size_Test", the one scene that serves every level: the follow camera with
// its shake, the level interface (the object tagged "HUD" with the joystick) and the LevelLoader that
// copies in the template of the level being played with the chosen explorer.
#pragma once

#include <functional>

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
    // null when there is none. The game reads the level files under content/levels; tests set their
    // own small levels.
    using LevelSource = std::function<platform::Object*(platform::Engine& engine, int level)>;
    static void setLevelSource(LevelSource source);
    // Back to the level files.
    static void useLevelFiles();

    static void build(platform::SceneBuild& build);
    // Registers the builder under GameConstants::Game_Play_Screen.
    static void registerWith(platform::SceneManager& scenes);

    // The level interface: its root, tagged "HUD", carries the HUD component and the joystick that
    // steers the explorer. The rest of the level interface (bars, counters, dialogs, buttons) is
    // built here too.
    static platform::Object& buildLevelInterface(platform::Engine& engine);
};
