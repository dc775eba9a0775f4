// Draws one RenderList: opaque shapes instanced by kind, translucent shapes back to front, particles
// as camera-facing sprites. Per-pixel light from the ambient term, one directional light and up to
// RenderList::kMaxPointLights point lights.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <memory>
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
    // The shape shader is built for each number of point lights it is used with.
    struct ShapeProgram {
        std::unique_ptr<GlProgram> program;
        GLint viewProjection = -1, ambient = -1, sunDirection = -1, sunColor = -1, lightPosition = -1,
              lightColor = -1;
    };
    ShapeProgram* shapeProgram(int lights, std::string& error);
    void useShapeProgram(const platform::RenderList& list);
    void bindInstances(size_t firstInstance);

    std::array<ShapeProgram, platform::RenderList::kMaxPointLights + 1> shapePrograms_;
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
        GLint viewProjection, right, up, glow;
    } spriteUniforms_{};
};

}  // namespace desktop
