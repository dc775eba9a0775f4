#include "frontends/gl/SurfaceTextureArray.h"

#include <vector>

#include "platform/render/SurfaceTextures.h"

namespace gl {

static_assert(platform::TextureImage::kSize == 128, "the shader reads pictures of 128 texels a side");

// The face's two world axes across it, chosen by the larger part of its normal: floors take x and z,
// walls along x take x and height, walls along z take z and height. A negative repeat marks a capped
// picture: its faces that look up or down take the picture's top row, the cap (SurfaceTextures).
const char* const SurfaceTextureArray::kVertexText = R"(
vec2 surfaceUv(vec2 picture, vec3 world, vec3 normal) {
    vec3 a = abs(normal);
    bool across = a.y > max(a.x, a.z);
    vec2 uv = across ? world.xz : (a.x > a.z ? world.zy : world.xy);
    float repeat = abs(picture.y);
    return across && picture.y < 0.0 ? vec2(uv.x * repeat, 127.5 / 128.0) : uv * repeat;
}
)";

// Shapes without a picture are drawn by shaders without this text (WorldRenderer's untextured
// variants); layer 0, an even grey and a factor of one, leaves a colour as it is all the same. The
// texel is fetched as it is, without filtering: on a software rasteriser that costs a fraction of a
// filtered read, and at the game's camera distance a texel covers about two pixels.
const char* const SurfaceTextureArray::kFragmentText = R"(
uniform highp sampler2DArray u_surfaceTextures;
vec3 surfaceColor(vec3 color, vec2 uv, float layer) {
    ivec2 texel = ivec2(floor(uv * 128.0)) & 127;
    return color * (2.0 * texelFetch(u_surfaceTextures, ivec3(texel, int(layer)), 0).rgb);
}
)";

SurfaceTextureArray::~SurfaceTextureArray() {
    if (id_) glDeleteTextures(1, &id_);
}

void SurfaceTextureArray::bind(const platform::SurfaceTextures& textures,
                               const std::function<void()>& beforeUpload) {
    glActiveTexture(GL_TEXTURE0);
    if (!id_) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, id_);
    if (uploaded_ == textures.version()) return;
    uploaded_ = textures.version();
    if (beforeUpload) beforeUpload();
    const auto& images = textures.images();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const int size = platform::TextureImage::kSize;
    const auto layers = static_cast<GLsizei>(images.size() + 1);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const std::vector<uint8_t> even(size_t(size) * size * 4, 128);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE, even.data());
    for (GLsizei i = 1; i < layers; ++i)
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        images[static_cast<size_t>(i - 1)].rgba.data());
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
}

}  // namespace gl
