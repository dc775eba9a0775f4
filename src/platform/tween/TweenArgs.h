// What a tween is asked to do: its value (some axes may be left out), timing, easing, looping, clock
// and what to call when it ends.
#pragma once

#include <functional>
#include <optional>

#include "platform/core/Math.h"
#include "platform/tween/Easing.h"

namespace platform {

// A 3-vector whose axes may be left out: a move along x only is {.x = 480.f}.
struct PartialVec3 {
    std::optional<float> x{}, y{}, z{};

    static PartialVec3 of(Vec3 v) { return {v.x, v.y, v.z}; }
    // The given axes, and `base` for the others.
    Vec3 over(Vec3 base) const { return {x.value_or(base.x), y.value_or(base.y), z.value_or(base.z)}; }
};

enum class LoopType : uint8_t {
    None,      // runs once and completes
    Loop,      // starts again from the beginning, without end
    PingPong,  // runs forth and back, without end
};

enum class TweenSpace : uint8_t {
    World,  // positions and rotations in world space (the game's default)
    Local,  // relative to the parent
};

struct TweenArgs {
    // Move-to: the target position. Move-from, scale-from: the starting value; the object travels back
    // to where it was. Shake-scale: the largest offset per axis. Rotate-by: degrees about each axis.
    // Axes left out keep the object's own value (rotate-by and shake-scale: zero).
    PartialVec3 value{};
    float duration = 1.f;  // seconds of one run
    float delay = 0.f;     // seconds before the tween starts moving
    Easing easing = ease::outExpo;
    LoopType loop = LoopType::None;
    bool realTime = false;  // timed on the unscaled clock, so it runs whatever the time scale
    TweenSpace space = TweenSpace::World;
    std::function<void()> onComplete{};  // once, when a tween without looping ends
};

}  // namespace platform
