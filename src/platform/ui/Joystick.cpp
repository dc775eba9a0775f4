/*
 * Turns drags from a pointer, the keyboard or code into one offset and reports it as a knob
 * position and two axes. The drags meet in dragBy() and the releases in letGo(); both set the
 * holder and offset before they run a copied callback, so the callback reads the new state and may
 * replace itself. While the stick is held, pointer events from anyone but the holder are ignored.
 */
#include "platform/ui/Joystick.h"

#include "platform/core/Engine.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {
// A keyboard drag of exactly the movement range must read as inside the rim whatever the rounding.
constexpr float kRimTolerance = 1e-4f;
}  // namespace

// Holder and offset keep their defaults. A new setting has to be listed here too, or copies lose
// it.
Joystick::Joystick(const Joystick& other)
    : ComponentOf<Joystick, Control>(other),
      movementRange(other.movementRange),
      horizontalAxis(other.horizontalAxis),
      verticalAxis(other.verticalAxis),
      knobSize(other.knobSize),
      baseColor(other.baseColor),
      knobColor(other.knobColor),
      onDrag(other.onDrag),
      onRelease(other.onRelease) {}

Vec2 Joystick::knobOffset() const {
    float length = glm::length(offset_);
    if (movementRange <= 0) return {0, 0};
    // With a range of 100, an offset of (300, 400) has length 500 and is scaled by 0.2 to (60,
    // 80).
    return length > movementRange ? offset_ * (movementRange / length) : offset_;
}

Vec2 Joystick::axes() const {
    if (movementRange <= 0) return {0, 0};
    Vec2 a = knobOffset() / movementRange;
    return {glm::clamp(a.x, -1.f, 1.f), glm::clamp(a.y, -1.f, 1.f)};
}

float Joystick::axis(std::string_view name) const {
    if (name == horizontalAxis) return horizontal();
    if (name == verticalAxis) return vertical();
    return 0.f;
}

bool Joystick::atRim() const {
    return glm::length(offset_) > movementRange * (1.f + kRimTolerance);
}

void Joystick::dragBy(int holder, Vec2 offset) {
    holder_ = holder;
    offset_ = offset;
    if (onDrag) {
        auto handler = onDrag;
        handler(*this);
    }
}

void Joystick::letGo() {
    holder_ = kNobody;
    offset_ = {0, 0};
    if (onRelease) {
        auto handler = onRelease;
        handler(*this);
    }
}

void Joystick::drag(Vec2 offset) {
    engine().ui().noteCodeAct(Ui::CodeAct{Ui::CodeAct::Kind::Drag, {}, {}, offset});
    dragBy(kCode, offset);
}

void Joystick::release() {
    engine().ui().noteCodeAct(Ui::CodeAct{Ui::CodeAct::Kind::Release, {}, {}, {}});
    letGo();
}

Vec2 Joystick::offsetFromScreen(Vec2 screen) const {
    const UiRect* rect = getComponent<UiRect>();
    Vec2 rest = rect ? rect->screenRect().center() : Vec2(object().position());
    Vec3 scale = object().lossyScale();
    Vec2 d = screen - rest;
    // Screen pixels become own units: at scale 2, a pointer 100 pixels to the right gives 50.
    return {scale.x != 0 ? d.x / scale.x : 0.f, scale.y != 0 ? d.y / scale.y : 0.f};
}

void Joystick::pointerDown(const PointerEvent& event) {
    if (held() && holder_ != event.id) return;  // the first hand on the stick keeps it
    dragBy(event.id, offsetFromScreen(event.position));
}

void Joystick::pointerMove(const PointerEvent& event) {
    if (holder_ == event.id) dragBy(event.id, offsetFromScreen(event.position));
}

void Joystick::pointerUp(const PointerEvent& event, bool /*over*/) {
    if (holder_ == event.id) letGo();
}

void Joystick::onEnable() {
    engine().ui().addJoystick(*this);
}

void Joystick::onDisable() {
    // Taken off Ui's list first, so the release callback no longer finds it there; a stick at rest
    // sends no event.
    engine().ui().removeJoystick(*this);
    if (held() || offset_ != Vec2(0, 0)) letGo();
}

}  // namespace platform
