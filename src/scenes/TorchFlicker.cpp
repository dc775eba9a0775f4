/*
 * Start stores the object's resting scale, and each update sets scale and image alpha afresh from
 * it and the clock, so nothing accumulates between frames.
 */
#include "scenes/TorchFlicker.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

TorchFlicker::TorchFlicker() {
    setTicks(platform::tick::kUpdate);
}

void TorchFlicker::start() {
    restScale_ = object().localScale();
}

void TorchFlicker::update() {
    const double t = engine().time().time();
    // Three waves of unrelated periods read as a living flame rather than a pulse.
    const float wave = static_cast<float>(0.5 * std::sin(t * 11.0) + 0.3 * std::sin(t * 23.0 + 1.3) +
                                          0.2 * std::sin(t * 5.0 + 0.7));
    // The weights sum to 1, keeping wave within -1 to 1: strength 0.12 gives 0.88 to 1.12 of the
    // resting height.
    const float swell = 1.f + strength * wave;
    object().setLocalScale(
        {restScale_.x * (1.f + 0.4f * strength * wave), restScale_.y * swell, restScale_.z});
    // Alpha stays between 0.70 and 1; without an Image only the scale moves.
    if (auto* image = getComponent<platform::Image>()) image->color.a = 0.85f + 0.15f * wave;
}
