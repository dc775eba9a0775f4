// The on-screen joystick. A pointer that goes down on it holds it until it goes up; the arrows and
// WASD hold it the same way (through Ui), and code may drag and release it. Every drag moves the stick
// to its offset from the rest point (the centre of the joystick's rectangle) and then sends the drag
// event; the knob and the axes stop at the rim, the offset itself does not, so a drag past the rim is
// seen (atRim). Releasing re-centres the stick, zeroes the axes and then sends the release event.
// Hiding a held joystick releases it: a finger cannot hold what is not there. The callbacks are copied
// with the joystick as they are, so they should hold weak references (Ref) to what they call.
#pragma once

#include <climits>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/ui/Control.h"

namespace platform {

class Joystick : public ComponentOf<Joystick, Control> {
  public:
    // Holders besides pointer ids.
    static constexpr int kKeyboard = -1;
    static constexpr int kCode = -2;
    static constexpr int kNobody = INT_MIN;

    float movementRange = 100.f;  // rest to rim, in the joystick's own units (reference pixels)
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float knobSize = 90.f;  // drawn diameter, own units
    Color baseColor{1, 1, 1, 0.35f};
    Color knobColor{1, 1, 1, 0.8f};
    std::function<void(const Joystick&)> onDrag;
    std::function<void(const Joystick&)> onRelease;

    Joystick() = default;
    Joystick(const Joystick& other);  // configuration only: a copy starts at rest

    // -1..1, the knob's offset over the movement range.
    float horizontal() const { return axes().x; }
    float vertical() const { return axes().y; }
    Vec2 axes() const;
    float axis(std::string_view name) const;
    // The last drag's offset from the rest point, own units, not limited to the rim.
    Vec2 offset() const { return offset_; }
    // The knob's offset from the rest point: the offset held inside the rim.
    Vec2 knobOffset() const;
    // The last drag went past the rim.
    bool atRim() const;
    bool held() const { return holder_ != kNobody; }
    int holder() const { return holder_; }

    // A drag from code (scenarios): holds the stick at `offset` own units from the rest point.
    void drag(Vec2 offset);
    // Lets go from code: always sends the release event, held or not.
    void release();

    void onEnable() override;
    void onDisable() override;

  private:
    friend class Ui;
    void pointerDown(const PointerEvent& event) override;
    void pointerMove(const PointerEvent& event) override;
    void pointerUp(const PointerEvent& event, bool over) override;
    void dragBy(int holder, Vec2 offset);
    void letGo();
    Vec2 offsetFromScreen(Vec2 screen) const;

    int holder_ = kNobody;
    Vec2 offset_{0, 0};
};

}  // namespace platform
