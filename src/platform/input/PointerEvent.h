// One pointer event (mouse button or finger) in screen pixels, origin at the bottom left.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

struct PointerEvent {
    enum class Phase : uint8_t { Down, Move, Up };
    Phase phase = Phase::Down;
    int id = 0;  // the mouse is 0, fingers are what the front end numbers them; ids below 0 are ours
    Vec2 position{0, 0};
};

}  // namespace platform
