/*
 * Turns SDL events into calls on the engine's input object. handle() is the way in: it switches on
 * the event type, converts positions with the sizes setScale() stored, maps keys and buttons
 * through keyFor() and padButtonFor(), and returns false for what it leaves alone. mouseDown_ and
 * fingers_ remember which pointers are down, so that moves and releases without a matching press
 * are dropped. Pad events edit one padState_, which feedPad() hands over whole. setScale() has to
 * run before the first pointer event and again when either size changes, since the drawable size
 * starts at 0.
 */
#include "frontends/desktop/InputBridge.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace desktop {

using platform::Key;

// A window 1280 units wide with a 2560 pixel drawable gives a scale of 2. A window size of 0 falls
// back to a scale of 1 instead of dividing by zero.
void InputBridge::setScale(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    scaleX_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.f;
    scaleY_ = windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.f;
    drawableWidth_ = drawableWidth;
    drawableHeight_ = drawableHeight;
}

// Window y grows downwards and screen y upwards, so y is scaled first and then taken from the
// drawable height: with a height of 1440 and a scale of 2, y = 100 becomes 1240.
platform::Vec2 InputBridge::toScreen(float x, float y) const {
    return {x * scaleX_, static_cast<float>(drawableHeight_) - y * scaleY_};
}

// Named keys go through the switch; the remaining letters and the digits are computed from their
// offset, which ties this function to the order of the Key enum.
Key InputBridge::keyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        case SDLK_F11:
            return Key::F11;
        case SDLK_m:
            return Key::M;
        case SDLK_TAB:
            return Key::Tab;
        default:
            break;
    }
    // The letters without a case above, in the order Key lists them.
    static constexpr char kLetters[] = "bcefghijklnopqrtuvxyz";
    // SDL's letter keycodes are the lowercase ASCII codes, so they compare directly with the
    // characters. 'e' is at index 2 and becomes Key::B + 2; reordering Key or this string alone
    // would shift the letters.
    for (int i = 0; kLetters[i]; ++i)
        if (key == kLetters[i]) return static_cast<Key>(static_cast<int>(Key::B) + i);
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (key - SDLK_0));
    // SDL numbers the keypad 1 to 9 and puts 0 after the 9, so keypad 0 needs its own test below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (key - SDLK_KP_1));
    if (key == SDLK_KP_0) return Key::Digit0;
    return Key::Unknown;
}

platform::PadButton InputBridge::padButtonFor(int controllerButton) {
    using platform::PadButton;
    switch (controllerButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::Right;
        default:
            return PadButton::Count;
    }
}

// Keeps at most one pad: while one is open, further devices are ignored. A failed open leaves pad_
// null, so a later device can still be taken.
void InputBridge::openPad(int deviceIndex) {
    if (pad_ || !SDL_IsGameController(deviceIndex)) return;
    pad_ = SDL_GameControllerOpen(deviceIndex);
    if (!pad_) return;
    // Device indexes shift as pads come and go, while the instance id stays with the pad; button,
    // axis and removal events carry the instance id, so that is what is kept.
    padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    padState_ = {};
    padState_.connected = true;
    feedPad();
}

// Does nothing without an open pad, so it may be called twice. The reset state is fed to the
// engine at once, so no button or stick value of the closed pad lingers there.
void InputBridge::closePad() {
    if (!pad_) return;
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    padId_ = -1;
    padState_ = {};
    feedPad();
}

void InputBridge::feedPad() {
    engine_.input().setPad(padState_);
}

// Finds the pointer id of a finger, which is its slot index plus 1. A finger without a slot gets
// one only when allocate is set, otherwise -1. With fingers 7 and 9 down as pointers 1 and 2,
// lifting 7 frees slot 0 and the next new finger becomes pointer 1.
int InputBridge::fingerPointer(SDL_FingerID finger, bool allocate) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == finger) return static_cast<int>(i) + 1;
    if (!allocate) return -1;
    // Reuse a free slot, so pointer ids stay small however many touches a session has.
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == -1) {
            fingers_[i] = finger;
            return static_cast<int>(i) + 1;
        }
    fingers_.push_back(finger);
    return static_cast<int>(fingers_.size());
}

bool InputBridge::handle(const SDL_Event& e) {
    platform::Input& input = engine_.input();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report touches as mouse events, marked SDL_TOUCH_MOUSEID. They are
            // refused in all three mouse cases, as the finger events already deliver the same
            // touch.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return false;
            mouseDown_ = true;
            input.pointerDown(0, toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            // Motion counts only as a drag: with the left button up, nothing is sent.
            if (!mouseDown_ || e.motion.which == SDL_TOUCH_MOUSEID) return false;
            input.pointerMove(0, toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_ || e.button.which == SDL_TOUCH_MOUSEID)
                return false;
            mouseDown_ = false;
            input.pointerUp(0, toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const platform::Vec2 p(e.tfinger.x * static_cast<float>(drawableWidth_),
                                   (1.f - e.tfinger.y) * static_cast<float>(drawableHeight_));
            // Only a press may claim a slot, so a motion or release of a finger that has none, for
            // instance after the focus was lost, yields -1 and is dropped.
            const int id = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return false;
            if (e.type == SDL_FINGERDOWN) {
                input.pointerDown(id, p);
            } else if (e.type == SDL_FINGERMOTION) {
                input.pointerMove(id, p);
            } else {
                input.pointerUp(id, p);
                // The slot is freed after pointerUp has used the id; from here the next new finger
                // may get the same id.
                fingers_[static_cast<size_t>(id - 1)] = -1;
            }
            return true;
        }
        case SDL_KEYDOWN: {
            const Key k = keyFor(e.key.keysym.sym);
            if (k == Key::Unknown) return false;
            input.keyDown(k, e.key.repeat != 0);
            return true;
        }
        case SDL_KEYUP: {
            const Key k = keyFor(e.key.keysym.sym);
            if (k == Key::Unknown) return false;
            input.keyUp(k);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For this event, which is a device index, not the instance id that the removal event
            // below carries.
            openPad(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (e.cdevice.which != padId_) return false;
            closePad();
            // Another pad still plugged in takes over.
            for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) openPad(i);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const platform::PadButton b = padButtonFor(e.cbutton.button);
            // Count means the button has no counterpart, so it must be turned away before it
            // reaches padState_.set().
            if (e.cbutton.which != padId_ || b == platform::PadButton::Count) return false;
            padState_.set(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            feedPad();
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.which != padId_) return false;
            // The axis runs from -32768 to 32767, so dividing by 32767 takes the lowest value just
            // past -1; the max brings it back to exactly -1.
            const float v = std::max(-1.f, static_cast<float>(e.caxis.value) / 32767.f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                padState_.stick.x = v;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                padState_.stick.y = -v;  // the controller's y grows downwards
            else
                return false;
            feedPad();
            return true;
        }
        case SDL_TEXTINPUT:
            input.textInput(e.text.text);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys and fingers let go while another window has the focus.
                input.releaseAll();
                // The pointers are forgotten here too, so a release or motion that arrives after
                // the focus returns is not passed on for a press the engine has already let go.
                mouseDown_ = false;
                std::fill(fingers_.begin(), fingers_.end(), SDL_FingerID{-1});
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace desktop
