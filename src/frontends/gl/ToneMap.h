// Linear light to what the screen shows, shared by every shader that lights: a soft shoulder above 0.7,
// so that a torch close to a wall glows instead of clipping flat, then gamma 2.
#pragma once

#include <string>
#include <string_view>

namespace gl {

inline constexpr std::string_view kToneMapText = R"(
vec3 toDisplay(vec3 c) {
    const float k = 0.7;
    vec3 over = 1.0 - (1.0 - k) * (1.0 - k) / (c - 2.0 * k + 1.0);
    c = mix(c, over, step(k, c));
    // Gamma 2: a square root per channel is far cheaper than pow on a software rasteriser.
    return sqrt(clamp(c, 0.0, 1.0));
}
)";

// Shader text with its "TONEMAP" placeholder replaced by `toDisplay`.
inline std::string withToneMap(std::string_view body) {
    std::string s(body);
    const size_t at = s.find("TONEMAP");
    if (at != std::string::npos) s.replace(at, 7, kToneMapText);
    return s;
}

}  // namespace gl
