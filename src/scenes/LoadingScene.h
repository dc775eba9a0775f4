// The loading screen "Loading": a dark full-screen picture, a flickering torch and the progress bar
// that the Loading component fills while the next scene loads.
#pragma once

namespace platform {
class SceneBuild;
class SceneManager;
}  // namespace platform

class LoadingScene {
  public:
    LoadingScene() = delete;
    static void build(platform::SceneBuild& build);
    // Registers the builder under GameConstants::Loading_Screen.
    static void registerWith(platform::SceneManager& scenes);
};
