// Draws one RenderList: opaque shapes instanced by kind, translucent shapes back to front, particles
// as camera-facing sprites. Light from the ambient term, one directional light and up to
// RenderList::kMaxPointLights point lights, per pixel (shapes a few pixels across as a whole).
#pragma once

#include "frontends/gl/Gl.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontends/gl/GlProgram.h"
#include "frontends/gl/ModelDrawer.h"
#include "frontends/gl/SurfaceTextureArray.h"
#include "platform/render/RenderList.h"

namespace gl {

class WorldRenderer {
  public:
    WorldRenderer() = default;
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;
    ~WorldRenderer();

    // `shadersNow`: the shape shader variants without point lights are built here (see GlRenderer).
    bool init(std::string& error, bool shadersNow = true);
    // Into the bound framebuffer, whose viewport is already set; clears it first.
    void draw(const platform::RenderList& list);

    int drawCalls() const { return drawCalls_; }
    // Called before a draw uploads a texture (see GlRenderer::setBeforeTextureUpload).
    void setBeforeTextureUpload(std::function<void()> hook) { beforeTextureUpload_ = std::move(hook); }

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
    // How a draw's shapes are lit: per pixel with the normal carried across each triangle; per pixel
    // with one normal per triangle, for shapes made of flat faces (the same picture for less work at
    // each pixel); or as a whole at their vertices (RenderList::kObjectLitDetail, unless drawn large).
    enum class Lighting { PerPixel, FlatFaces, AsAWhole };
    static constexpr size_t kLightings = 3;
    static Lighting lightingOf(size_t bucket, bool large);
    // `textured`: the variant that lays the shapes' pictures over them (none for those lit as a whole).
    ShapeProgram* shapeProgram(int lights, Lighting lighting, bool textured, std::string& error);
    // Binds the program for these lights and sets its camera and light uniforms where they changed;
    // false when no program could be built for the draw (it is then left out).
    bool useShapeProgram(const platform::RenderList& list, Lighting lighting, bool textured,
                         platform::RenderList::LightMask lights);
    void bindInstances(size_t firstInstance);

    // The passes of a frame, in their order. Where each kind's opaque instances start in the frame's one
    // upload, and where the translucent ones start after them.
    struct InstanceLayout {
        std::array<size_t, platform::kShapeCount * platform::RenderList::kDetailLevels> firstOf{};
        size_t firstTranslucent = 0;
    };
    InstanceLayout uploadInstances(const platform::RenderList& list);
    void drawOpaque(const platform::RenderList& list, const InstanceLayout& layout);
    void drawTranslucent(const platform::RenderList& list, size_t firstTranslucent);
    // Particles: the blended ones, then the glowing ones adding their light.
    void drawSprites(const platform::RenderList& list);
    void uploadSprites(const platform::RenderList& list, size_t spriteCount);
    void drawSpriteRun(size_t first, size_t count, bool glow);

    // [lighting][textured][point lights]
    std::array<std::array<std::array<ShapeProgram, platform::RenderList::kMaxPointLights + 1>, 2>, kLightings>
        shapePrograms_;
    ShapeProgram* current_ = nullptr;
    GlProgram sprites_;
    std::array<Mesh, platform::kShapeCount * platform::RenderList::kDetailLevels> meshes_{};
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint spriteVao_ = 0, spriteQuad_ = 0, spriteBuffer_ = 0;
    size_t spriteCapacity_ = 0;
    SurfaceTextureArray surfaceTextures_;
    std::vector<platform::ShapeInstance> staging_;
    std::vector<float> spriteStaging_;
    int drawCalls_ = 0;
    std::function<void()> beforeTextureUpload_;
    ModelDrawer models_;

    struct {
        GLint viewProjection, right, up, glow;
    } spriteUniforms_{};
};

}  // namespace gl
