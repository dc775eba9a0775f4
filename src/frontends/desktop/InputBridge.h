// Real input into the engine: mouse and touch (SDL finger events) become pointer presses, drags and
// releases on the interface, in canvas pixels from the bottom left; keys and typed text go to the
// engine's input (arrows/WASD drive the joystick, Escape is the back key).
#pragma once

#include <SDL.h>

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

private:
    platform::Engine& engine_;
    float scaleX_ = 1, scaleY_ = 1;
    int drawableHeight_ = 0;
    int drawableWidth_ = 0;
};

}  // namespace desktop
