// A light: the ambient term, a directional light along its object's forward axis, or a point light at
// its object's position that reaches `range` units (a range of 0 lights nothing). The tomb is dark; the
// torches and the magic carry it.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderWorld.h"

namespace platform {

class Light : public ComponentOf<Light> {
  public:
    enum class Kind : uint8_t { Ambient, Directional, Point };

    Light() = default;
    Light(Kind kind, Color color, float intensity, float range = 10.f)
        : kind(kind), color(color), intensity(intensity), range(range) {}

    Kind kind = Kind::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1.f;
    float range = 10.f;

    // How strongly a point light reaches `distance`: 1 at the light, falling smoothly to 0 at `range`.
    // The same curve is written in the shaders; here for tests and for choosing lights.
    static float attenuation(float distance, float range);

    void onEnable() override;
    void onDisable() override;

  private:
    friend class RenderWorld;
    RenderWorld::Slot renderSlot_;
};

}  // namespace platform
