// The devices as the game sees them: keys, typed text and pointers, fed by the front end between
// frames and latched at step 1 of the next frame, so a whole frame sees one consistent state. The
// back key (Escape) reads as gone down for exactly that one frame. Pointer events are routed to the
// widgets by Ui, which also lets the arrows / WASD drive the shown joystick.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Key.h"
#include "platform/input/PointerEvent.h"

namespace platform {

class Engine;

// A gamepad's buttons in the usual layout (the face buttons by their place: A below, B right, X left,
// Y above), as the front ends read them from the system's game-controller layer or the page.
enum class PadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    Up,
    Down,
    Left,
    Right,
    Count
};
inline constexpr size_t kPadButtonCount = static_cast<size_t>(PadButton::Count);

// What the gamepad holds: its buttons and its left stick, x right and y up, each -1..1.
struct PadState {
    bool connected = false;
    uint16_t buttons = 0;  // bit i: PadButton i held
    Vec2 stick{0, 0};
    bool held(PadButton b) const { return (buttons >> static_cast<int>(b)) & 1u; }
    void set(PadButton b, bool on) {
        const auto bit = static_cast<uint16_t>(1u << static_cast<int>(b));
        buttons = static_cast<uint16_t>(on ? buttons | bit : buttons & ~bit);
    }
    bool operator==(const PadState&) const = default;
};

class Input {
  public:
    explicit Input(Engine& engine) : engine_(engine) {}

    // --- fed by the front end (or a scenario) between frames ---
    // A repeat is the device's auto-repeat of a held key: it edits text but is no new key press.
    void keyDown(Key key, bool repeat = false);
    void keyUp(Key key);
    void textInput(std::string_view utf8);
    void pointerDown(int id, Vec2 screen);
    void pointerMove(int id, Vec2 screen);
    void pointerUp(int id, Vec2 screen);
    // The window lost focus: every held key and pointer goes up.
    void releaseAll();
    // The gamepad as it is now (disconnected: all let go). The stick's little wobbles near the middle
    // read as the middle, and it moves in steps of 1/64, so that a resting stick sends nothing new.
    void setPad(PadState state);

    // --- the frame ---
    void beginFrame();  // step 1, before Ui::beginFrame
    void endFrame();    // after the frame's last step

    // --- read by the game and the widgets during a frame ---
    bool keyHeld(Key key) const { return held_[index(key)]; }
    bool keyWentDown(Key key) const { return wentDown_[index(key)]; }
    bool keyWentUp(Key key) const { return wentUp_[index(key)]; }
    // Escape, or the gamepad's B or Back; while a panel over everything has taken the back key
    // (takeBackKey), it is that panel's alone (backKeyDownFor) and reads as up for everyone else.
    bool backKeyDown() const { return !backKeyOwner_ && !backKeyGivenBack_ && anyBackKeyDown(); }
    bool backKeyDownFor(const void* owner) const {
        return owner && backKeyOwner_ == owner && anyBackKeyDown();
    }
    void takeBackKey(const void* owner) { backKeyOwner_ = owner; }
    // Given back, it stays up for the rest of the frame: the press that closed the panel is the panel's.
    void giveBackKey(const void* owner) {
        if (backKeyOwner_ != owner) return;
        backKeyOwner_ = nullptr;
        backKeyGivenBack_ = true;
    }
    const PadState& pad() const { return pad_; }
    bool padHeld(PadButton b) const { return pad_.held(b); }
    bool padWentDown(PadButton b) const { return (padPressed_ >> static_cast<int>(b)) & 1u; }
    // Key presses of this frame in order, auto-repeats included (Backspace held in a text field).
    const std::vector<Key>& keyPresses() const { return presses_; }
    const std::string& typedText() const { return typed_; }
    // Typed text and key presses of this frame in the order they came, for editing a text field.
    struct TextEdit {
        Key key = Key::Unknown;  // a key press, or Unknown for typed text
        std::string text;
    };
    const std::vector<TextEdit>& textEdits() const { return edits_; }
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    bool pointerHeld(int id) const;

    // Arrows and WASD as a direction, x right and y up, each component -1, 0 or 1.
    Vec2 keyboardDirection() const;
    // "Horizontal" and "Vertical": the axes of the shown joystick, 0 when none is shown.
    float axis(std::string_view name) const;

    // What the front end fed in since the last frame began, in order, as the next frame will latch it.
    // A recording of the run copies it; a replay puts the recorded one in its place.
    struct Raw {
        enum class Kind : uint8_t { KeyDown, KeyRepeat, KeyUp, Text, Pointer, ReleaseAll, Pad };
        Kind kind = Kind::KeyDown;
        Key key = Key::Unknown;
        std::string text;
        PointerEvent pointer;
        PadState pad;
    };
    const std::vector<Raw>& pending() const { return queue_; }
    void replacePending(std::vector<Raw> events) { queue_ = std::move(events); }

  private:
    bool anyBackKeyDown() const {
        return keyWentDown(Key::Escape) || padWentDown(PadButton::B) || padWentDown(PadButton::Back);
    }
    static size_t index(Key key) {
        return static_cast<size_t>(key) < kKeyCount ? static_cast<size_t>(key) : 0;
    }
    void apply(const Raw& raw);

    Engine& engine_;
    std::vector<Raw> queue_;
    std::array<bool, kKeyCount> held_{};
    std::array<bool, kKeyCount> wentDown_{};
    std::array<bool, kKeyCount> wentUp_{};
    std::vector<Key> presses_;
    std::string typed_;
    std::vector<TextEdit> edits_;
    std::vector<PointerEvent> pointerEvents_;
    std::vector<std::pair<int, Vec2>> pointersHeld_;  // id, last position
    PadState pad_;                                    // as latched for this frame
    uint16_t padPressed_ = 0;                         // buttons gone down this frame
    PadState padFed_;                                 // the last state fed, latched or not
    const void* backKeyOwner_ = nullptr;
    bool backKeyGivenBack_ = false;  // this frame
};

}  // namespace platform
