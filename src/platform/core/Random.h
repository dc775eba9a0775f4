// The one seeded random source of the game, with our own range mapping so that every standard library
// (and the web build) draws the same numbers from the same seed.
#pragma once

#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace platform {

class Random {
  public:
    explicit Random(uint32_t seed = 5489u) : engine_(seed) {}
    void seed(uint32_t seed) { engine_.seed(seed); }

    // Integer r with a <= r < b; a when the range is empty.
    int range(int a, int b);
    // Float r with a <= r <= b.
    float range(float a, float b);
    float value01() { return static_cast<float>(engine_()) / 4294967295.0f; }
    Vec3 insideUnitSphere();
    uint32_t next() { return static_cast<uint32_t>(engine_()); }

  private:
    std::mt19937 engine_;
};

// A well-spread 32-bit hash of one value, for patterns that must come out the same from the same
// numbers wherever they are made (procedural pictures, props, jittered shapes): no state, no order.
constexpr uint32_t mixBits(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

}  // namespace platform
