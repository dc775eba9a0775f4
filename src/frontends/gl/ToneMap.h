// Linear light to what the screen shows, shared by every shader that lights: a soft shoulder above 0.7,
// so that a torch close to a wall glows instead of clipping flat, then gamma 2. Also the placeholder
// replacement through which the shaders' bodies take this and their other shared pieces.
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

// Shader text with the first `key` in it replaced by `text`: the shaders' bodies name the shared
// pieces they take by placeholders.
inline std::string expand(std::string s, std::string_view key, std::string_view text) {
    const size_t at = s.find(key);
    if (at != std::string::npos) s.replace(at, key.size(), text);
    return s;
}

// Shader text with its "TONEMAP" placeholder replaced by `toDisplay`.
inline std::string withToneMap(std::string_view body) {
    return expand(std::string(body), "TONEMAP", kToneMapText);
}

}  // namespace gl
