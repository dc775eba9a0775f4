// A line or block of text (UTF-8) drawn in its rectangle.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

enum class TextAlign : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public ComponentOf<Text> {
  public:
    std::string text;
    float fontSize = 28.f;  // reference pixels
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;      // break lines at the rectangle's width
    bool bestFit = false;  // shrink (down to minFontSize) until the text fits the rectangle
    float minFontSize = 10.f;
    // Labels let pointers through to what is below them (the button they sit on).
    bool raycastTarget = false;
};

}  // namespace platform
