#include "frontends/gl/SurfaceTextureArray.h"

#include <vector>

#include "platform/render/SurfaceTextures.h"

namespace gl {

// The face's two world axes across it, chosen by the larger part of its normal: floors take x and z,
// walls along x take x and height, walls along z take z and height. A texel is half the factor.
const char* const SurfaceTextureArray::kShaderText = R"(
uniform highp sampler2DArray u_surfaceTextures;
vec3 surfaceColor(vec3 color, vec2 picture, vec3 world, vec3 normal) {
    if (picture.x < 0.5) return color;
    vec3 a = abs(normal);
    vec2 uv = a.y > max(a.x, a.z) ? world.xz : (a.x > a.z ? world.zy : world.xy);
    return color * (2.0 * texture(u_surfaceTextures, vec3(uv * picture.y, picture.x - 1.0)).rgb);
}
)";

SurfaceTextureArray::~SurfaceTextureArray() {
    if (id_) glDeleteTextures(1, &id_);
}

void SurfaceTextureArray::bind(const platform::SurfaceTextures& textures) {
    glActiveTexture(GL_TEXTURE0);
    if (!id_) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, id_);
    if (uploaded_ == textures.version()) return;
    uploaded_ = textures.version();
    const auto& images = textures.images();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (images.empty()) {
        const uint8_t white[4] = {255, 255, 255, 255};
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    } else {
        const int size = platform::TextureImage::kSize;
        const auto layers = static_cast<GLsizei>(images.size());
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        for (GLsizei i = 0; i < layers; ++i)
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            images[static_cast<size_t>(i)].rgba.data());
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
}

}  // namespace gl
