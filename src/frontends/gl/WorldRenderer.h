// Draws one RenderList: opaque shapes instanced by kind, translucent shapes back to front, particles
// as camera-facing sprites. Light from the ambient term, one directional light and up to
// RenderList::kMaxPointLights point lights, per pixel (shapes a few pixels across as a whole).
#pragma once

#include "frontends/gl/Gl.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "frontends/gl/GlProgram.h"
#include "platform/render/RenderList.h"

namespace gl {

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
        platform::RenderList::LightMask lights = 0;  // whose uniforms are set, when lightsSet
        bool lightsSet = false;
    };
    ShapeProgram* shapeProgram(int lights, bool vertexLit, std::string& error);
    // Binds the program for these lights and sets its camera and light uniforms where they changed.
    void useShapeProgram(const platform::RenderList& list, bool vertexLit,
                         platform::RenderList::LightMask lights);
    void bindInstances(size_t firstInstance);
    static bool vertexLitDetail(int detail) { return detail == platform::RenderList::kObjectLitDetail; }

    // [vertex lit][point lights]
    std::array<std::array<ShapeProgram, platform::RenderList::kMaxPointLights + 1>, 2> shapePrograms_;
    ShapeProgram* current_ = nullptr;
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

}  // namespace gl
