// Draws the model meshes of a RenderList (characters): each mesh uploaded once into static buffers,
// each model one draw with its own transform, lit at the vertices by the ambient light, the sun and
// the point lights that reach it, with a faint rim of light that keeps the silhouette apart from the
// dark floor. Models that show through (enemies behind the explorer) are drawn again where hidden, in a
// glowing outline.
#pragma once

#include "frontends/gl/Gl.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include "frontends/gl/GlProgram.h"
#include "platform/render/RenderList.h"

namespace gl {

class ModelDrawer {
  public:
    ModelDrawer() = default;
    ModelDrawer(const ModelDrawer&) = delete;
    ModelDrawer& operator=(const ModelDrawer&) = delete;
    ~ModelDrawer();

    bool init(std::string& error);
    // Over the opaque world already drawn, with its depth; returns the draw calls made.
    int draw(const platform::RenderList& list);

    // The camera's edge glow (RenderList::edgeGlow) over the whole picture, if any; returns the draw
    // calls made.
    int drawEdgeGlow(const platform::RenderList& list);

    static constexpr int kLights = 4;  // point lights per model (the nearest to the camera that reach it)

  private:
    struct Buffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    const Buffers& buffersFor(const platform::ModelMesh& mesh);
    void setLights(const platform::RenderList& list, platform::RenderList::LightMask mask);

    GlProgram program_;
    GlProgram edgeGlow_;
    GLuint emptyVao_ = 0;
    GLint edgeGlowColor_ = -1;
    std::unordered_map<uint32_t, Buffers> uploaded_;
    struct {
        GLint viewProjection, model, ambient, sunDirection, sunColor, lightPosition, lightColor, eye, flash,
            alpha, glow, through, pull;
    } u_{};
    platform::RenderList::LightMask lights_ = 0;
    bool lightsSet_ = false;
};

}  // namespace gl
