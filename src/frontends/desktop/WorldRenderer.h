// Draws one RenderList: opaque shapes instanced by kind, translucent shapes back to front, particles
// as camera-facing sprites. Per-pixel light from the ambient term, one directional light and up to
// RenderList::kMaxPointLights point lights.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <string>
#include <vector>

#include "frontends/desktop/GlProgram.h"
#include "platform/render/RenderList.h"

namespace desktop {

class WorldRenderer {
public:
    WorldRenderer() = default;
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;
    ~WorldRenderer();

    bool init(std::string& error);
    // Into the bound framebuffer, whose viewport is already set; clears it first.
    void draw(const platform::RenderList& list);

    int drawCalls() const { return drawCalls_; }

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    void bindInstances(size_t firstInstance);
    void setLights(const platform::RenderList& list);

    GlProgram shapes_;
    GlProgram sprites_;
    std::array<Mesh, platform::kShapeCount * platform::RenderList::kDetailLevels> meshes_{};
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint spriteVao_ = 0, spriteQuad_ = 0, spriteBuffer_ = 0;
    size_t spriteCapacity_ = 0;
    std::vector<platform::ShapeInstance> staging_;
    std::vector<float> spriteStaging_;
    int drawCalls_ = 0;

    struct {
        GLint viewProjection, ambient, sunDirection, sunColor, lightCount, lightPosition, lightColor, opacity;
    } shapeUniforms_{};
    struct {
        GLint viewProjection, right, up, glow;
    } spriteUniforms_{};
};

}  // namespace desktop
