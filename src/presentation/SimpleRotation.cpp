/*
 * Every update multiplies a small turn, scaled by the frame's time, onto the local rotation from
 * the right: a 0.02 s frame adds 0.2 degrees.
 */
#include "presentation/SimpleRotation.h"

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace {
constexpr float kDegreesPerSecond = 10.f;
}  // namespace

SimpleRotation::SimpleRotation() {
    setTicks(platform::tick::kUpdate);
}

void SimpleRotation::update() {
    const float degrees = kDegreesPerSecond * platform::gameTime().frameSeconds();
    const platform::Quat turn = glm::angleAxis(glm::radians(degrees), platform::kUp);
    object().setLocalRotation(object().localRotation() * turn);
}
