// The fortune wheel's panel on the 1280 x 720 interface canvas: the wheel graphic with its eight
// labelled sectors under a fixed pointer at the top, the two spin buttons (the hub and the big button),
// the panel's own coin and gem counters, what the last spin won, and a close control. The panel object
// carries the FortuneWheelManager; the binder hands the panel to a host's spinMenu.
//
//     WheelPanel::Panel wheel = WheelPanel::build(engine, canvasRoot);
//     WheelPanel::bind(host, wheel);
#pragma once

#include <array>
#include <string>

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "scenes/StorePanels.h"

namespace platform {
class Engine;
}

class FortuneWheelManager;

class WheelPanel {
  public:
    WheelPanel() = delete;

    struct Panel {
        platform::Object* spinMenu = nullptr;
        FortuneWheelManager* wheel = nullptr;
        platform::Object* circle = nullptr;  // the turning graphic
        platform::Object* pointer = nullptr;
        // The sectors in the order of the wheel's stop angles (45, 90, ... 360); each has a "Label" text
        // naming its outcome: "500" coins, "5" gems, "VIDEO" or "NOTHING".
        std::array<platform::Object*, 8> sectors{};
        platform::Button* close = nullptr;
    };

    // What a spin that stops at `stopAngle` (a sector's angle, 45 .. 360; 0 reads as 360) won, as the
    // panel says it under the spin button once the wheel stands still.
    static std::string resultText(float stopAngle);

    // The panel, hidden, with its spin buttons bound to the wheel's TurnWheel.
    static Panel build(platform::Engine& engine, platform::Object& parent);

    // The host takes the panel as its spinMenu. The close control runs the host's HideCurrentDialog with
    // the panel: back to the store when the wheel was reached from the store's shortage dialog, back to
    // what lies below otherwise, and back to play at the end of the level-3 weapon introduction.
    template <class Host>
    static void bind(Host& host, const Panel& panel) {
        store_panels_detail::assign(host.spinMenu, panel.spinMenu);
        panel.close->bind("HideCurrentDialog", host, &Host::HideCurrentDialog, panel.spinMenu);
    }
};
