/*
 * Draws a frame into the default framebuffer in a fixed order: the engine's state is built into
 * `list_`, the world is drawn from that, and the interface goes on top between the painter's begin
 * and end. The frame size is kept for `readPixels`, so a read-back before the first frame gives an
 * empty buffer.
 */
#include "frontends/gl/GlRenderer.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Engine.h"

namespace gl {

bool GlRenderer::init(std::string& error, std::string& warning, bool shadersNow) {
    if (!world_.init(error, shadersNow)) return false;
    return painter_.init(error, warning);
}

void GlRenderer::render(platform::Engine& engine, int width, int height,
                        const std::function<void(UiPainter&)>& drawInterface) {
    // A zero or negative size becomes 1, so the list and the painter get no empty frame.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    list_.build(engine, width_, height_);
    world_.draw(list_);
    painter_.begin(width_, height_);
    if (drawInterface) drawInterface(painter_);
    painter_.end();
}

void GlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = width_;
    height = height_;
    rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    if (rgba.empty()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run from the bottom.
    const size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> row(stride);
    // Rows are swapped in pairs up to the middle: of 5 rows, 0 and 4, then 1 and 3 trade places,
    // and row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = &rgba[static_cast<size_t>(y) * stride];
        uint8_t* b = &rgba[static_cast<size_t>(height_ - 1 - y) * stride];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

}  // namespace gl
