// The home scene "MainMenu": the two explorers standing in a torch-lit tomb hall, the menu camera with
// its three viewpoints (the main view, the man, the woman), each explorer's route out through the
// hall's doorway, and the interface: the main menu with its link sub-menu, the choice of explorer and
// the two-page level grid, all run by MainMenu. The store's and the wheel's panels go in "StorePanels".
#pragma once

#include "platform/core/Math.h"

namespace platform {
class Engine;
class Object;
class SceneBuild;
class SceneManager;
}  // namespace platform

class MainMenu;

class HomeScene {
  public:
    HomeScene() = delete;

    static void build(platform::SceneBuild& build);
    // Registers the builder under GameConstants::Home_Screen.
    static void registerWith(platform::SceneManager& scenes);

    // Where the explorers stand (feet), the man first; both face the camera.
    static inline const platform::Vec3 kMaleStand{-1.2f, 0.f, 0.f};
    static inline const platform::Vec3 kFemaleStand{1.2f, 0.f, 0.f};

    // The interface's parts for the store and the wheel: the place their panels go (under the menu's
    // canvas, drawn over the other panels) and the menu that hosts them.
    static platform::Object* storePanels(platform::Engine& engine);
    static MainMenu* mainMenu(platform::Engine& engine);
};
