// The game's surface pictures (platform::SurfaceTextures) on the GPU: one array texture, a layer per
// picture, read texel by texel (no filtering) and repeating, uploaded again only when a picture was
// added. Also the shader text that lays a picture over a shape, box mapped in world space.
#pragma once

#include "frontends/gl/Gl.h"

#include <cstdint>
#include <functional>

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

    // Binds the array to texture unit 0, uploading the pictures first where they changed (calling
    // `beforeUpload` then): layer 0 is an even grey that leaves a colour as it is, layer i the picture
    // of id i.
    void bind(const platform::SurfaceTextures& textures, const std::function<void()>& beforeUpload = {});

    // Vertex shader text: `vec2 surfaceUv(vec2 picture, vec3 world, vec3 normal)`, where a picture
    // (`picture.y` repeats per unit) is read on a face: box mapped, by the larger part of its normal.
    static const char* const kVertexText;
    // Fragment shader text: `vec3 surfaceColor(vec3 color, vec2 uv, float layer)`, the colour with
    // picture `layer` (0: none) laid over it.
    static const char* const kFragmentText;

  private:
    GLuint id_ = 0;
    uint32_t uploaded_ = UINT32_MAX;
};

}  // namespace gl
