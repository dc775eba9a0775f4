#include "hud/KeyboardShortcuts.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"

using platform::Key;

std::vector<KeyboardShortcuts::Shortcut> KeyboardShortcuts::levelKeys() {
    // WASD and the arrows already steer the joystick and Escape is the back key, so the actions take
    // the keys around them; M is the window's mute key. Enter also starts the level from the objectives and
    // resumes a pause.
    return {
        {Key::Enter, {"PlayerAttacking", "HideObjectiveDialog", "ResumeGame"}, "Attack"},
        {Key::Space, {"Jump"}, "Jump"},
        {Key::Digit1, {"ShowPreviousWeapon"}, "Previous weapon"},
        {Key::Digit2, {"ShowNextWeapon"}, "Next weapon"},
        {Key::Digit3, {"UseInvisiblePower"}, "Use invisibility"},
        {Key::Tab, {"ShowMap"}, "Map on / off"},
    };
}

KeyboardShortcuts::KeyboardShortcuts() {
    setTicks(platform::tick::kUpdate);
}

void KeyboardShortcuts::update() {
    platform::Engine& eng = engine();
    platform::Ui& ui = eng.ui();
    if (ui.focusedField()) return;
    const platform::Input& input = eng.input();
    for (const Shortcut& shortcut : shortcuts) {
        if (!input.keyWentDown(shortcut.key)) continue;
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
