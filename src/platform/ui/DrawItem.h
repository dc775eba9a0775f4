// One thing the renderer draws for the interface, in screen pixels with the origin at the bottom left.
// Ui::drawList() gives them in draw order (later items on top); the list is rebuilt on each call.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Object;

struct DrawItem {
    enum class Kind : uint8_t { Image, Text, Slider, InputField, Joystick };
    Kind kind = Kind::Image;
    const Object* object = nullptr;  // valid until game code runs again
    ScreenRect rect;                 // before rotation
    Vec2 pivot{0.5f, 0.5f};          // centre of rotation, as a fraction of the rect
    float rotation = 0;              // degrees, counter-clockwise
    // Image and text: their colour. Slider: background. Input field: background. Joystick: base.
    Color color;
    // Slider: fill. Input field: text (or placeholder) colour. Joystick: knob.
    Color accent;
    std::string sprite;  // image
    std::string text;    // text; input field: its text, or its placeholder while empty
    float fontSize = 0;  // screen pixels
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = false;
    bool bestFit = false;
    float minFontSize = 0;
    Image::Fill fill = Image::Fill::Whole;
    float fillAmount = 1;  // image fill; slider: the value between minimum and maximum, 0..1
    bool preserveAspect = false;
    Vec2 knobOffset{0, 0};  // joystick: knob centre from the rect centre, screen pixels
    float knobSize = 0;     // joystick: knob diameter, screen pixels
    int caret = -1;         // input field: byte offset of the caret while focused, else -1
    bool placeholder = false;
    bool interactable = true;  // the object's control, if any
    bool pressed = false;
};

}  // namespace platform
