// Base of the widgets a pointer operates (button, slider, input field, joystick): the interactable
// flag and the pointer hooks that Ui calls. A control is shown when it is enabled, its object is active
// in the hierarchy and an enabled canvas is above it; only shown, interactable controls get pointers.
#pragma once

#include "platform/core/Component.h"
#include "platform/input/PointerEvent.h"

namespace platform {

class Canvas;

class Control : public Component {
  public:
    bool interactable = true;

    bool shown() const;
    bool usable() const { return interactable && shown(); }
    // A pointer went down on this control and is still down (drawn pressed).
    bool pressed() const;
    // The canvas this control is under, or none.
    Canvas* canvas() const;

  protected:
    friend class Ui;
    virtual void pointerDown(const PointerEvent& /*event*/) {}
    virtual void pointerMove(const PointerEvent& /*event*/) {}
    // `over`: the pointer went up over this control (for a button, that makes a click).
    virtual void pointerUp(const PointerEvent& /*event*/, bool /*over*/) {}
};

}  // namespace platform
