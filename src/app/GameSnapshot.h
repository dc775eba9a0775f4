// The game's parts of a scenario's final snapshot: the shared state record and, while a level runs,
// the explorer being played.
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
};

}  // namespace app
