// Starts the game straight in a level (the command line's --level and --explorer, a scenario's "level"
// and "explorer"): a start-up scene with the two services and a component that does what the home
// scene does when a level button is accepted, so the level is reached through the loading screen
// like any other.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace platform {
class Engine;
}

class LevelStart : public platform::ComponentOf<LevelStart> {
  public:
    static constexpr const char* kSceneName = "LevelStart";

    int level = 0;
    int explorer = 0;  // 0 the male explorer, 1 the female explorer

    void start() override;

    // Registers the start-up scene for `level` and `explorer` (re-registering replaces it).
    static void registerIn(platform::Engine& engine, int level, int explorer);
    // Registers it and makes it the scene at once, before the first frame.
    static void enter(platform::Engine& engine, int level, int explorer);
    // The same from a scenario's or the command line's words: false, with a message that names the
    // field ("field 'explorer': ..."), when the level or the explorer is not one of the game's.
    static bool enter(platform::Engine& engine, int level, const std::string& explorerText,
                      std::string& error);
    // Checks a level index; false with a message when it is not a level of the game.
    static bool checkLevel(int level, std::string& error);
    // "0" or "male", "1" or "female".
    static bool parseExplorer(const std::string& text, int& explorer, std::string& error);
};
