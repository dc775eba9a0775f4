/*
 * Keeps a value between two limits and reports its changes. The setters and the pointer hooks all
 * go through apply(), which corrects the value and runs onValueChanged if it differs.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/ui/UiRect.h"

namespace platform {

void Slider::setMinValue(float min) {
    min_ = min;
    if (max_ < min_) max_ = min_;
    apply(value_);
}

void Slider::setMaxValue(float max) {
    max_ = max;
    if (min_ > max_) min_ = max_;
    apply(value_);
}

void Slider::setValue(float value) {
    apply(value);
}

void Slider::apply(float value) {
    if (std::isnan(value)) value = min_;
    // Rounded before the clamp: with a maximum of 2.6, 2.6 rounds to 3 and comes back to 2.6.
    if (wholeNumbers) value = std::round(value);
    value = std::fmin(std::fmax(value, min_), max_);
    if (value == value_) return;
    value_ = value;
    if (onValueChanged) {
        auto changed = onValueChanged;
        changed(value_);
    }
}

float Slider::normalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f;
}

void Slider::pointerDown(const PointerEvent& event) {
    setFromPointer(event.position);
}

void Slider::pointerMove(const PointerEvent& event) {
    if (usable()) setFromPointer(event.position);
}

void Slider::setFromPointer(Vec2 screen) {
    const UiRect* rect = getComponent<UiRect>();
    if (!rect || rect->screenRect().width <= 0) return;
    const ScreenRect& r = rect->screenRect();
    // A rect at x 100, 200 wide, with the pointer at 150 gives t = 0.25.
    float t = std::fmin(std::fmax((screen.x - r.x) / r.width, 0.f), 1.f);
    apply(min_ + (max_ - min_) * t);
}

}  // namespace platform
