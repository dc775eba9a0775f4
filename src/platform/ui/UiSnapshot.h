// The interface as a player sees it, for a scripted run's inspect step and snapshot: every shown
// button (its operation, whether it takes a press and whether something lies over its centre), text,
// image, slider and input field, in draw order, each named by its path from the canvas down
// ("HUD/HUDMenu/HitBtn").
#pragma once

#include <nlohmann/json.hpp>

namespace platform {

class Ui;

class UiSnapshot {
  public:
    UiSnapshot() = delete;
    // {"buttons": [...], "texts": [...], "images": [...], "sliders": [...], "inputFields": [...]}
    static nlohmann::json interface(Ui& ui);
    // Where everything shown lies, for layout checks: [{"object": path, "rect": [x, y, width, height]}]
    // in draw order, screen pixels from the bottom-left corner.
    static nlohmann::json layout(Ui& ui);
};

}  // namespace platform
