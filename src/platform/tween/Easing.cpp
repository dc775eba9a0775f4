/*
 * Computes easing curves as stateless functions that turn a tween's linear progress into the eased
 * share of its way.
 */
#include "platform/tween/Easing.h"

#include <cmath>

namespace platform::ease {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// Each curve pins its end points exactly, so that a tween lands on its value whatever the rounding.
float linear(float t) {
    return t;
}

float outExpo(float t) {
    // At t = 1 the formula still lacks 2^-10, about 0.001, so without the test the curve would end
    // at 0.999.
    return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t);
}

float inExpo(float t) {
    return t <= 0.f ? 0.f : std::exp2(10.f * (t - 1.f));
}

float inOutExpo(float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    return t < 0.5f ? 0.5f * std::exp2(20.f * t - 10.f) : 1.f - 0.5f * std::exp2(-20.f * t + 10.f);
}

float outQuad(float t) {
    return t * (2.f - t);
}

float inQuad(float t) {
    return t * t;
}

float inOutQuad(float t) {
    return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
}

float outCubic(float t) {
    float u = 1.f - t;
    return 1.f - u * u * u;
}

float inOutSine(float t) {
    if (t >= 1.f) return 1.f;
    return 0.5f * (1.f - std::cos(kPi * t));
}

float outBack(float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    constexpr float c1 = 1.70158f, c3 = c1 + 1.f;
    float u = t - 1.f;
    // The cubic and square terms pull against each other: the curve peaks near 1.1 at about t =
    // 0.58, then falls back to 1.
    return 1.f + c3 * u * u * u + c1 * u * u;
}

}  // namespace platform::ease
