// Builds the gameplay scene's whole interface on the 1280 x 720 reference canvas, anchored to the screen
// edges so that it fits a phone held sideways and a desktop window alike: the in-play panel, the map,
// the objectives, pause, level-complete, level-failed and rating dialogs, the store and the wheel.
#pragma once

namespace platform {
class Engine;
class Object;
}  // namespace platform

class LevelInterface {
  public:
    LevelInterface() = delete;

    // The interface of the level about to be played (GameConstants.currentLevel and currentPlayer).
    // Returns its root: named and tagged "HUD", with the canvas, the HUD component that every button is
    // bound to by operation name, and the desktop keys of the buttons.
    static platform::Object& build(platform::Engine& engine);
};
