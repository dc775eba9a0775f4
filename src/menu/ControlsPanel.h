// The controls panel: the level's keys, each of which the player may change. A key's button, pressed,
// waits for the next key; that key becomes the action's own unless another action has it or it is one
// the game keeps for itself (the steering keys, the back key, the mute and full-screen keys), which is
// refused with a message. "Reset to defaults" takes every key back to the game's own. The choices are
// kept in the preference store ("tt.keys.<action>", the key's number) and saved at once, so they hold
// after a restart. The panel lies over everything on its own canvas, and opens from a "Controls" button
// on the home scene and on the pause dialog. The back key is the panel's while it is open: it keeps the
// key being waited for as it was, else it closes the panel.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/Key.h"

namespace platform {
class Engine;
class Object;
class PreferenceStore;
}  // namespace platform

class ControlsPanel : public platform::ComponentOf<ControlsPanel> {
  public:
    // The operations of its buttons: to open it, to change the key of the action named by the button's
    // object (e.g. "jump"), to take every key back to the defaults, and to close it.
    static constexpr const char* kShow = "ShowControls";
    static constexpr const char* kRebind = "RebindKey";
    static constexpr const char* kReset = "ResetKeys";
    static constexpr const char* kHide = "HideControls";
    static constexpr const char* kRootName = "ControlsPanel";

    // Opens the panel (or gives the one open).
    static ControlsPanel& open(platform::Engine& engine);

    // Gives action `id` the key, saved. Refused with `message` saying why: a key another action has,
    // a key the game keeps, an action that is not one of the level's.
    static bool bind(platform::PreferenceStore& store, const std::string& id, platform::Key key,
                     std::string& message);
    // Every action back on its default key, saved.
    static void resetToDefaults(platform::PreferenceStore& store);
    // What the key is kept for when the game keeps it ("steers the explorer"), else empty.
    static std::string keptFor(platform::Key key);

    ControlsPanel();
    void update() override;
    void onDisable() override;

    // The action whose key is being waited for ("" when none) and the last message shown.
    const std::string& waitingFor() const { return waitingFor_; }
    const std::string& message() const { return message_; }

    void startRebinding(const std::string& id);
    void reset();
    void close();

  private:
    void build();
    void refresh();

    std::string waitingFor_;
    std::string message_;
    bool built_ = false;
};
