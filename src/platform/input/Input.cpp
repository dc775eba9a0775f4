/*
 * Turns device events into the state one frame sees. The feeding calls only append to a queue;
 * beginFrame clears what lasted one frame, takes the queue and applies its events in order, so
 * nothing fed later is seen before the next frame. Held keys, held pointers and the pad's state
 * carry over from frame to frame, while presses, releases, typed text and pointer events last for
 * one. The pad is compared with the last state fed, so an unchanged pad queues nothing.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Ui.h"

namespace platform {

void Input::keyDown(Key key, bool repeat) {
    // Replay refuses key 0 when it reads a recording, so an Unknown key queued here would make
    // that recording unreadable.
    if (key == Key::Unknown) return;
    queue_.push_back(Raw{repeat ? Raw::Kind::KeyRepeat : Raw::Kind::KeyDown, key, {}, {}, {}});
}

void Input::keyUp(Key key) {
    if (key == Key::Unknown) return;
    queue_.push_back(Raw{Raw::Kind::KeyUp, key, {}, {}, {}});
}

void Input::textInput(std::string_view utf8) {
    if (!utf8.empty()) queue_.push_back(Raw{Raw::Kind::Text, Key::Unknown, std::string(utf8), {}, {}});
}

void Input::pointerDown(int id, Vec2 screen) {
    queue_.push_back(
        Raw{Raw::Kind::Pointer, Key::Unknown, {}, PointerEvent{PointerEvent::Phase::Down, id, screen}, {}});
}

void Input::pointerMove(int id, Vec2 screen) {
    queue_.push_back(
        Raw{Raw::Kind::Pointer, Key::Unknown, {}, PointerEvent{PointerEvent::Phase::Move, id, screen}, {}});
}

void Input::pointerUp(int id, Vec2 screen) {
    queue_.push_back(
        Raw{Raw::Kind::Pointer, Key::Unknown, {}, PointerEvent{PointerEvent::Phase::Up, id, screen}, {}});
}

void Input::releaseAll() {
    // Forgetting the fed state makes the next setPad queue again whatever is still held, which
    // would otherwise equal padFed_ and be dropped.
    padFed_.buttons = 0;
    padFed_.stick = {0, 0};
    queue_.push_back(Raw{Raw::Kind::ReleaseAll, Key::Unknown, {}, {}, {}});
}

void Input::setPad(PadState state) {
    constexpr float kDeadZone = 0.2f;
    const float length = glm::length(state.stick);
    // Written as a negated test so that a NaN length counts as the middle too; a NaN stick would
    // never equal padFed_ and would queue an event on each call.
    if (!state.connected || !(length > kDeadZone)) {
        state.stick = {0, 0};
    } else {
        // From the dead zone's edge to the rim, in steps of 1/64.
        const float reach = std::min(1.f, (length - kDeadZone) / (1.f - kDeadZone));
        // The direction is kept and the length replaced: a stick at (0.6, 0) has a reach of 0.4 /
        // 0.8 = 0.5, while one just past 0.2 starts near 0 instead of jumping.
        state.stick = state.stick / length * reach;
        state.stick = glm::round(state.stick * 64.f) / 64.f;
    }
    if (!state.connected) state.buttons = 0;
    // Compared with the last state fed, not the latched pad_: a button pressed and let go between
    // two frames must queue both changes.
    if (state == padFed_) return;
    padFed_ = state;
    Raw raw;
    raw.kind = Raw::Kind::Pad;
    raw.pad = state;
    queue_.push_back(std::move(raw));
}

void Input::apply(const Raw& raw) {
    switch (raw.kind) {
        case Raw::Kind::KeyDown: {
            size_t k = index(raw.key);
            if (!held_[k]) {  // a second down without an up is the device repeating itself
                held_[k] = true;
                wentDown_[k] = true;
            }
            presses_.push_back(raw.key);
            edits_.push_back(TextEdit{raw.key, {}});
            break;
        }
        case Raw::Kind::KeyRepeat:
            presses_.push_back(raw.key);
            edits_.push_back(TextEdit{raw.key, {}});
            break;
        case Raw::Kind::KeyUp: {
            size_t k = index(raw.key);
            // An up for a key that is not held, such as one after releaseAll, reports no release.
            if (held_[k]) {
                held_[k] = false;
                wentUp_[k] = true;
            }
            break;
        }
        case Raw::Kind::Text:
            typed_ += raw.text;
            edits_.push_back(TextEdit{Key::Unknown, raw.text});
            break;
        case Raw::Kind::Pointer: {
            const PointerEvent& e = raw.pointer;
            auto it = std::find_if(pointersHeld_.begin(), pointersHeld_.end(),
                                   [&](const auto& p) { return p.first == e.id; });
            if (e.phase == PointerEvent::Phase::Down) {
                if (it != pointersHeld_.end()) {  // a lost up: end the old press where it was
                    pointerEvents_.push_back(PointerEvent{PointerEvent::Phase::Up, e.id, it->second});
                    it->second = e.position;
                } else {
                    pointersHeld_.emplace_back(e.id, e.position);
                }
            } else if (it == pointersHeld_.end()) {
                break;  // moves and ups of a pointer that is not down (hovering) mean nothing here
            } else if (e.phase == PointerEvent::Phase::Move) {
                it->second = e.position;
            } else {
                pointersHeld_.erase(it);
            }
            pointerEvents_.push_back(e);
            break;
        }
        case Raw::Kind::Pad: {
            // A press and its release within one frame still reads as gone down for that frame.
            const uint16_t downs = raw.pad.buttons & ~pad_.buttons;
            pad_ = raw.pad;
            padPressed_ = static_cast<uint16_t>(padPressed_ | downs);
            break;
        }
        case Raw::Kind::ReleaseAll:
            pad_.buttons = 0;
            pad_.stick = {0, 0};
            for (size_t k = 0; k < kKeyCount; ++k)
                if (held_[k]) {
                    held_[k] = false;
                    wentUp_[k] = true;
                }
            // The event carries no positions, so each pointer goes up where it was last seen.
            for (const auto& [id, at] : pointersHeld_)
                pointerEvents_.push_back(PointerEvent{PointerEvent::Phase::Up, id, at});
            pointersHeld_.clear();
            break;
    }
}

void Input::beginFrame() {
    // endFrame clears, but a frame may begin without the last one having ended (tests driving steps).
    endFrame();
    // Swapped out, so queue_ is empty and pending() shows only what comes in for the next frame.
    std::vector<Raw> queue;
    queue.swap(queue_);
    for (const Raw& r : queue) apply(r);
}

void Input::endFrame() {
    padPressed_ = 0;
    backKeyGivenBack_ = false;
    wentDown_.fill(false);
    wentUp_.fill(false);
    presses_.clear();
    typed_.clear();
    edits_.clear();
    pointerEvents_.clear();
}

bool Input::pointerHeld(int id) const {
    return std::any_of(pointersHeld_.begin(), pointersHeld_.end(),
                       [&](const auto& p) { return p.first == id; });
}

Vec2 Input::keyboardDirection() const {
    auto on = [&](Key a, Key b) { return keyHeld(a) || keyHeld(b); };
    // Opposite keys cancel: Left with D gives 0. Diagonals are not shortened, so Right with Up
    // gives (1, 1).
    float x = (on(Key::Right, Key::D) ? 1.f : 0.f) - (on(Key::Left, Key::A) ? 1.f : 0.f);
    float y = (on(Key::Up, Key::W) ? 1.f : 0.f) - (on(Key::Down, Key::S) ? 1.f : 0.f);
    return {x, y};
}

float Input::axis(std::string_view name) const {
    const Joystick* stick = engine_.ui().shownJoystick();
    // A shown joystick answers only to its own axis names; another name falls through to the log,
    // even "Horizontal".
    if (stick) {
        if (name == stick->horizontalAxis) return stick->horizontal();
        if (name == stick->verticalAxis) return stick->vertical();
    } else if (name == "Horizontal" || name == "Vertical") {
        return 0.f;
    }
    Log::once(std::string("input-axis-") + std::string(name),
              "Input: unknown axis \"" + std::string(name) + "\"");
    return 0.f;
}

}  // namespace platform
