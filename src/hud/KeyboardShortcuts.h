// The desktop keys of the level's buttons. A key press presses the first shown button bound to one of
// its operations, as a click on it would: nothing happens while that button is hidden, covered or not
// interactable, and nothing while a text field has the keys.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Key.h"

class KeyboardShortcuts : public platform::ComponentOf<KeyboardShortcuts> {
  public:
    struct Shortcut {
        platform::Key key = platform::Key::Unknown;
        // Tried in order; the first with a usable button is pressed.
        std::vector<std::string> operations;
        // What the key does, for the key list on the pause dialog and in the docs.
        std::string does;
    };

    // The level's keys: attack, jump, the weapon steps, the invisibility, the map.
    static std::vector<Shortcut> levelKeys();

    std::vector<Shortcut> shortcuts = levelKeys();

    KeyboardShortcuts();
    void update() override;
};
