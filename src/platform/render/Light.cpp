#include "platform/render/Light.h"

#include "platform/core/Object.h"

namespace platform {

float Light::attenuation(float distance, float range) {
    if (!(range > 0) || distance >= range) return 0;
    float x = distance / range;
    float falloff = 1.f - x * x;
    // The inverse-square core gives a bright pool near the flame; the window takes it to zero at range.
    return falloff * falloff / (1.f + 8.f * x * x);
}

void Light::onEnable() {
    RenderWorld::of(engine()).add(*this);
}
void Light::onDisable() {
    RenderWorld::of(engine()).remove(*this);
}

}  // namespace platform
