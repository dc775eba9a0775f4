// The keys the game reads, in our own names; the front end maps its device keys onto them (both Shift
// keys to Shift, the phone's back button to Escape).
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

enum class Key : uint8_t {
    Unknown,
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Shift,
    Escape,  // the back key
    Enter,
    Backspace,
    Space,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Minus,
    F11,
    M,
    Tab,
    // The other letters, for keys of the player's choice (kept by number: new keys go at the end).
    B,
    C,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    N,
    O,
    P,
    Q,
    R,
    T,
    U,
    V,
    X,
    Y,
    Z,
    Count
};

inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

// "Escape", "Left", "0" ... as scenario files and logs write them; Key::Unknown for an unknown name.
std::string_view keyName(Key key);
Key keyFromName(std::string_view name);

}  // namespace platform
