// The game's parts of a scenario's final snapshot (the shared state record and, while a level runs,
// the explorer being played) and of what an inspect step sees (the dialogs shown and the level's
// characters and things).
#pragma once

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace app {

class GameSnapshot {
  public:
    GameSnapshot() = delete;
    // Every mutable field of GameConstants, by its name.
    static nlohmann::json sharedState();
    // The fields of the active explorer's PlayerController (the object named "Player"), its position
    // and which explorer it is; null when no level is running.
    static nlohmann::json player(platform::Engine& engine);
    // Adds to an inspect view: interface.dialogs (the dialogs and panels of the level interface or the
    // home scene that are shown, by field), and world.explorer, enemies, coffins, chest, pickUps and
    // merchants (name, position and what each shows: health, the clip playing, open or closed).
    static void inspect(platform::Engine& engine, nlohmann::json& view);
};

}  // namespace app
