// The game's surface pictures (platform::SurfaceTextures) on the GPU: one array texture, a layer per
// picture, filtered bilinearly and repeating, uploaded again only when a picture was added. Also the
// shader text that lays a picture over a shape, box mapped in world space.
#pragma once

#include "frontends/gl/Gl.h"

#include <cstdint>

namespace platform {
class SurfaceTextures;
}

namespace gl {

class SurfaceTextureArray {
  public:
    SurfaceTextureArray() = default;
    SurfaceTextureArray(const SurfaceTextureArray&) = delete;
    SurfaceTextureArray& operator=(const SurfaceTextureArray&) = delete;
    ~SurfaceTextureArray();

    // Binds the array to texture unit 0 (uploading the pictures first where they changed). Without
    // pictures it binds a one-texel white layer, so that the sampler always reads something valid.
    void bind(const platform::SurfaceTextures& textures);

    // Fragment shader text: `vec3 surfaceColor(vec3 color, vec2 picture, vec3 world, vec3 normal)`,
    // the colour with the picture `picture.x` (0: none) laid over it at `picture.y` repeats per unit.
    static const char* const kShaderText;

  private:
    GLuint id_ = 0;
    uint32_t uploaded_ = UINT32_MAX;
};

}  // namespace gl
