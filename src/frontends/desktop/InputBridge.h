// Real input into the engine: mouse and touch (SDL finger events) become pointer events in screen
// pixels from the bottom left (the drawable's pixels, so high-DPI windows map right), keys become the
// engine's keys and typed text goes to the focused field. The engine latches all of it at step 1 of
// the next frame; the keyboard's drive of the joystick and the back key are the engine's own. A
// gamepad (the system's game-controller layer: any pad it knows, in the usual layout) is opened when it
// is plugged in, and its buttons and left stick become the engine's pad state; the first one plugged
// in plays, another takes over when it is unplugged.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"

namespace platform {
class Engine;
}

namespace desktop {

class InputBridge {
  public:
    explicit InputBridge(platform::Engine& engine) : engine_(engine) {}

    // Window size in event units and drawable size in pixels, to map event positions.
    void setScale(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // Returns true when the event was taken.
    bool handle(const SDL_Event& event);

    // The engine's key for an SDL key; Key::Unknown for keys the game does not read.
    static platform::Key keyFor(SDL_Keycode key);
    // The engine's pad button for a controller button; PadButton::Count for those the game does not read.
    static platform::PadButton padButtonFor(int controllerButton);
    // Closes the open gamepad (the front end closes before SDL quits).
    void closePad();
    // A window position in screen pixels from the bottom left.
    platform::Vec2 toScreen(float windowX, float windowY) const;

  private:
    int fingerPointer(SDL_FingerID finger, bool allocate);
    void openPad(int deviceIndex);
    void feedPad();

    platform::Engine& engine_;
    float scaleX_ = 1, scaleY_ = 1;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    bool mouseDown_ = false;
    std::vector<SDL_FingerID> fingers_;  // pointer id i + 1 is fingers_[i]; 0 is the mouse
    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID padId_ = -1;
    platform::PadState padState_;
};

}  // namespace desktop
