/*
 * Maps engine draws to ranges; rejected draws also advance the sequence that later calls see.
 */
#include "platform/core/Random.h"

namespace platform {

int Random::range(int a, int b) {
    if (b <= a) return a;
    // Widened first, as b - a can overflow int. For a span of 10, limit is 4294967290, so the top
    // six draws are redrawn.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(draw % span));
}

float Random::range(float a, float b) {
    return a + (b - a) * value01();
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Braces fix the order of the draws: x, y, z.
        Vec3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

}  // namespace platform
