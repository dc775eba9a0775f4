// A gamepad for tests and tools: it feeds the engine's input the way a front end does (Input::setPad),
// so what a test presses goes through the same dead zone, latching and replay recording as a real pad.
#pragma once

#include "platform/input/Input.h"

namespace platform {

class TestPad {
  public:
    explicit TestPad(Input& input) : input_(input) {
        state_.connected = true;
        input_.setPad(state_);
    }

    void hold(PadButton button) { set(button, true); }
    void letGo(PadButton button) { set(button, false); }
    // Down and up before the next frame: it reads as gone down for that one frame.
    void press(PadButton button) {
        hold(button);
        letGo(button);
    }
    // The left stick, x right and y up, -1..1.
    void tilt(Vec2 stick) {
        state_.stick = stick;
        input_.setPad(state_);
    }
    void unplug() {
        state_ = {};
        input_.setPad(state_);
    }

  private:
    void set(PadButton button, bool on) {
        state_.set(button, on);
        input_.setPad(state_);
    }

    Input& input_;
    PadState state_;
};

}  // namespace platform
