// The point lights one draw takes, laid out as the shaders' uniforms read them: a light's position
// and the inverse of its range squared in four floats, its colour in three. The shape and model
// passes both upload them this way.
#pragma once

#include <cstdint>

#include "platform/render/RenderList.h"

namespace gl {

inline void packPointLights(const platform::RenderList& list, const uint8_t* chosen, int count,
                            float* positions, float* colors) {
    for (int i = 0; i < count; ++i) {
        const auto& l = list.pointLights[chosen[i]];
        positions[i * 4 + 0] = l.position.x;
        positions[i * 4 + 1] = l.position.y;
        positions[i * 4 + 2] = l.position.z;
        positions[i * 4 + 3] = 1.f / (l.range * l.range);
        colors[i * 3 + 0] = l.color.x;
        colors[i * 3 + 1] = l.color.y;
        colors[i * 3 + 2] = l.color.z;
    }
}

}  // namespace gl
