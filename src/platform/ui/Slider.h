// A bar between a minimum and a maximum (health, torch fuel, loading progress). The value is kept
// inside the range: narrowing the range moves it. A pointer on an interactable slider sets the value
// from left to right along its rectangle and keeps it while dragging.
#pragma once

#include <functional>

#include "platform/core/Math.h"
#include "platform/ui/Control.h"

namespace platform {

class Slider : public ComponentOf<Slider, Control> {
  public:
    Color backgroundColor{0.15f, 0.12f, 0.1f, 0.8f};
    Color fillColor{0.9f, 0.7f, 0.25f, 1.f};
    bool wholeNumbers = false;
    // Runs when the value changes, whether set from code or by a pointer.
    std::function<void(float)> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    void setMinValue(float min);
    void setMaxValue(float max);
    void setValue(float value);
    // 0 at the minimum, 1 at the maximum (0 for an empty range).
    float normalizedValue() const;

  private:
    void pointerDown(const PointerEvent& event) override;
    void pointerMove(const PointerEvent& event) override;
    void setFromPointer(Vec2 screen);
    void apply(float value);

    float min_ = 0.f;
    float max_ = 1.f;
    float value_ = 0.f;
};

}  // namespace platform
