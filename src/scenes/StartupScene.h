// The start-up scene "PlugIn", the first scene of the game: it carries the two process-wide services
// (the sound manager with its three sources and synthesised clip bank, and the ads manager), which
// survive every later scene load, so that every later scene finds them through their instances, and
// the Booster that loads the saved progress and opens the home scene.
#pragma once

namespace platform {
class SceneBuild;
class SceneManager;
}  // namespace platform

class StartupScene {
  public:
    StartupScene() = delete;
    static void build(platform::SceneBuild& build);
    // Registers the builder under GameConstants::PlugIn_Screen.
    static void registerWith(platform::SceneManager& scenes);
    // The two service objects alone, for tests and tools that build their own scene around them.
    static void buildServices(platform::SceneBuild& build);
};
