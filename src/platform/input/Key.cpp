/*
 * Translates between keys and their written names by position in one table, whose order must match
 * the Key enum entry for entry.
 */
#include "platform/input/Key.h"

#include <array>

namespace platform {

namespace {
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Unknown", "Left", "Right", "Up", "Down", "W", "A", "S", "D", "Shift", "Escape", "Enter", "Backspace",
    "Space",   "0",    "1",     "2",  "3",    "4", "5", "6", "7", "8",     "9",      "Minus", "F11",
    "M",       "Tab",  "B",     "C",  "E",    "F", "G", "H", "I", "J",     "K",      "L",     "N",
    "O",       "P",    "Q",     "R",  "T",    "U", "V", "X", "Y", "Z"};
}  // namespace

std::string_view keyName(Key key) {
    auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

// The name must match exactly, case included. The search starts at 1 since "Unknown" ends in
// Key::Unknown anyway.
Key keyFromName(std::string_view name) {
    for (size_t i = 1; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return Key::Unknown;
}

}  // namespace platform
