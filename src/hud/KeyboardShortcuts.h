// The desktop keys of the level's buttons. A key press presses the first shown button bound to one of
// its operations, as a click on it would: nothing happens while that button is hidden, covered or not
// interactable, and nothing while a text field has the keys.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"

class KeyboardShortcuts : public platform::ComponentOf<KeyboardShortcuts> {
  public:
    struct Shortcut {
        platform::Key key = platform::Key::Unknown;
        // Tried in order; the first with a usable button is pressed.
        std::vector<std::string> operations;
        // What the key does, for the key list on the pause dialog and in the docs.
        std::string does;
        // The gamepad's button for it (Count: none), and the name its key is kept under, rebound
        // ("tt.keys.<id>" in the preference store; empty: not rebindable).
        platform::PadButton pad = platform::PadButton::Count;
        std::string id;
    };

    // The level's keys: attack, jump, the weapon steps, the invisibility, the map.
    // The keys are the player's own where rebound (the controls panel), else these defaults.
    static std::vector<Shortcut> levelKeys();
    static std::vector<Shortcut> defaultLevelKeys();
    // The gamepad's buttons that have no key of their own: Start pauses and resumes.
    static std::vector<Shortcut> padOnlyKeys();
    static std::string preferenceKey(const std::string& id) { return "tt.keys." + id; }

    std::vector<Shortcut> shortcuts = levelKeys();
    // Counts changes of the player's keys: a shown level takes them up at its next update.
    static inline int keysChanged = 0;

    KeyboardShortcuts();
    void update() override;

  private:
    int keysSeen_ = keysChanged;
};
