// The game's scenes, registered with an engine by every program that runs the game (the native
// program and the browser build alike).
#pragma once

namespace platform {
class Engine;
}

namespace app {

// The start-up, home, loading and gameplay scenes, and the engine's example scene.
void registerGameScenes(platform::Engine& engine);

}  // namespace app
