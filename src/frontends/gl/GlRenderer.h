// The frame on screen: the world (WorldRenderer) and the interface on top (UiPainter), drawn straight
// into the window's back buffer. Read-backs (screenshots, tests) happen before the buffers are swapped.
#pragma once

#include "frontends/gl/Gl.h"

#include <functional>
#include <string>
#include <vector>

#include "frontends/gl/UiPainter.h"
#include "frontends/gl/WorldRenderer.h"
#include "platform/render/RenderList.h"

namespace platform {
class Engine;
}

namespace gl {

class GlRenderer {
  public:
    // `shadersNow`: every shape shader variant without point lights is built here, so that a broken one
    // shows at start-up; otherwise each is built when first drawn (the browser's start waits on every
    // program it compiles).
    bool init(std::string& error, std::string& warning, bool shadersNow = true);
    // Draws a frame of `width` x `height` pixels: the engine's world, then `drawInterface`.
    void render(platform::Engine& engine, int width, int height,
                const std::function<void(UiPainter&)>& drawInterface);
    // `hook` runs before a frame uploads a texture (new glyphs, a level's surface pictures). A texture
    // still read by a frame the rasteriser has not finished makes the GL send the frame being drawn
    // at once: a front end that shows frames from another thread waits there for the last one.
    void setBeforeTextureUpload(const std::function<void()>& hook) {
        world_.setBeforeTextureUpload(hook);
        painter_.setBeforeTextureUpload(hook);
    }
    // The frame just drawn (before it is shown) as RGBA bytes, rows from the top.
    void readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

    platform::RenderList& list() { return list_; }
    UiPainter& painter() { return painter_; }
    const WorldRenderer& world() const { return world_; }

  private:
    WorldRenderer world_;
    UiPainter painter_;
    platform::RenderList list_;
    int width_ = 0, height_ = 0;
};

}  // namespace gl
