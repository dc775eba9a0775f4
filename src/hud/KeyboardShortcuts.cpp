#include "hud/KeyboardShortcuts.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"

using platform::Key;

std::vector<KeyboardShortcuts::Shortcut> KeyboardShortcuts::defaultLevelKeys() {
    // WASD and the arrows already steer the joystick and Escape is the back key, so the actions take
    // the keys around them; M is the window's mute key. Enter also starts the level from the objectives and
    // resumes a pause.
    // The gamepad: X attacks, A jumps, the shoulders step through the weapons, Y hides.
    using platform::PadButton;
    return {
        {Key::Enter,
         {"PlayerAttacking", "HideObjectiveDialog", "ResumeGame"},
         "Attack",
         PadButton::X,
         "attack"},
        {Key::Space, {"Jump"}, "Jump", PadButton::A, "jump"},
        {Key::Digit1, {"ShowPreviousWeapon"}, "Previous weapon", PadButton::LeftShoulder, "previous-weapon"},
        {Key::Digit2, {"ShowNextWeapon"}, "Next weapon", PadButton::RightShoulder, "next-weapon"},
        {Key::Digit3, {"UseInvisiblePower"}, "Use invisibility", PadButton::Y, "invisibility"},
        {Key::Tab, {"ShowMap"}, "Map on / off", PadButton::Count, "map"},
    };
}

std::vector<KeyboardShortcuts::Shortcut> KeyboardShortcuts::levelKeys() {
    std::vector<Shortcut> keys = defaultLevelKeys();
    if (!platform::Engine::hasCurrent()) return keys;
    const platform::PreferenceStore& store = platform::engine().preferences();
    for (Shortcut& shortcut : keys) {
        const int key = store.getInt(preferenceKey(shortcut.id), 0);
        if (key > 0 && static_cast<size_t>(key) < platform::kKeyCount) shortcut.key = static_cast<Key>(key);
    }
    return keys;
}

std::vector<KeyboardShortcuts::Shortcut> KeyboardShortcuts::padOnlyKeys() {
    return {{Key::Unknown, {"PauseGame", "ResumeGame"}, "Pause, resume", platform::PadButton::Start, ""}};
}

KeyboardShortcuts::KeyboardShortcuts() {
    setTicks(platform::tick::kUpdate);
    for (Shortcut& shortcut : padOnlyKeys()) shortcuts.push_back(std::move(shortcut));
}

void KeyboardShortcuts::update() {
    platform::Engine& eng = engine();
    platform::Ui& ui = eng.ui();
    if (keysSeen_ != keysChanged) {
        keysSeen_ = keysChanged;
        shortcuts = levelKeys();
        for (Shortcut& shortcut : padOnlyKeys()) shortcuts.push_back(std::move(shortcut));
    }
    if (ui.focusedField()) return;
    const platform::Input& input = eng.input();
    for (const Shortcut& shortcut : shortcuts) {
        const bool pressed = (shortcut.key != Key::Unknown && input.keyWentDown(shortcut.key)) ||
                             (shortcut.pad != platform::PadButton::Count && input.padWentDown(shortcut.pad) &&
                              !(shortcut.pad == platform::PadButton::A && ui.padPressedFocus()));
        if (!pressed) continue;
        for (const std::string& operation : shortcut.operations) {
            platform::Button* button = ui.findShownButton(operation);
            if (!button || !button->usable()) continue;
            // Only what a pointer at the button's centre would reach: not a button under a dialog.
            const auto* rect = button->getComponent<platform::UiRect>();
            if (rect && ui.hitTest(rect->screenRect().center()) != &button->object()) continue;
            button->click();
            break;
        }
    }
}
