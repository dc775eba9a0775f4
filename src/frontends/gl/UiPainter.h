// Draws the interface on top of the world: images from the built-in sprite sheet (plain, nine-sliced,
// filled, rotated), and text in DejaVu Sans laid out with alignment and word wrap. All in window
// pixels with the origin at the bottom left, like the canvas. Sprites and glyphs share one texture and
// one vertex buffer; quads are drawn in order, one call per run of quads filled alike (plain colour,
// glyphs, filtered sprites), since plain quads need no texture fetch at all.
#pragma once

#include "frontends/gl/Gl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/gl/GlProgram.h"
#include "frontends/gl/GlyphAtlas.h"
#include "platform/core/Math.h"
#include "platform/render/SpriteSheet.h"

namespace gl {

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
};

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
    float size = 16;  // pixels per em
    platform::Color color{1, 1, 1, 1};
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Top;
    bool wrap = true;
    float rotationDegrees = 0;         // counter-clockwise about the pivot, like an image
    platform::Vec2 pivot{0.5f, 0.5f};  // in the rect, 0..1
};

struct ImageStyle {
    platform::Color color{1, 1, 1, 1};
    float rotationDegrees = 0;         // counter-clockwise about the pivot
    platform::Vec2 pivot{0.5f, 0.5f};  // in the rect, 0..1
    float fill = 1;                    // horizontal fill from the left, 0..1 (bars)
    float fillVertical = 1;            // vertical fill from the bottom, 0..1
    float borderScale = 1;             // nine-slice corners, in pixels per sheet pixel
};

class UiPainter {
  public:
    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Builds the program and the texture and loads the font; a missing font is reported in `warning`
    // and text is then not drawn, everything else works.
    bool init(std::string& error, std::string& warning);

    void begin(int width, int height);
    // `sprite` is a sheet name ("panel", "coin", ...); unknown names draw the solid sprite.
    void image(const PixelRect& rect, std::string_view sprite, const ImageStyle& style = {});
    void text(const PixelRect& rect, std::string_view utf8, const TextStyle& style);
    // Width and height the text would take (unwrapped when maxWidth <= 0).
    platform::Vec2 measure(std::string_view utf8, float size, float maxWidth = 0);
    // Caret position after the first `bytes` bytes of a single-line text drawn in `rect` with `style`.
    platform::Vec2 caretPosition(const PixelRect& rect, std::string_view utf8, size_t bytes,
                                 const TextStyle& style);
    // Uploads and draws everything since begin() into the bound framebuffer.
    void end();
    // Called before end() uploads new glyphs (see GlRenderer::setBeforeTextureUpload).
    void setBeforeTextureUpload(std::function<void()> hook) { beforeTextureUpload_ = std::move(hook); }

    bool hasFont() const { return atlas_.loaded(); }
    size_t quadCount() const { return vertices_.size() / 4; }
    int drawCalls() const { return drawCalls_; }

    // UTF-8 to code points; malformed bytes become U+FFFD.
    static std::vector<uint32_t> decodeUtf8(std::string_view text);

  private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    struct Command {
        bool isText;
        PixelRect rect;
        std::string content;  // sprite name or text
        ImageStyle image;
        TextStyle text;
    };
    enum class Fill : uint8_t { Plain, Glyph, Filtered };
    struct Run {
        Fill fill;
        size_t first;  // quad index
        size_t quads;
    };
    struct Line {
        std::vector<uint32_t> codepoints;
        float width;
    };
    void emit();
    void emitImage(const Command& c);
    void emitText(const Command& c);
    void quad(Fill fill, platform::Vec2 p0, platform::Vec2 p1, platform::Vec2 uv0, platform::Vec2 uv1,
              const uint8_t rgba[4], const platform::Mat4* transform = nullptr);
    std::vector<Line> layout(const std::vector<uint32_t>& text, int pixelSize, float maxWidth);
    float advance(const std::vector<uint32_t>& cps, size_t from, size_t to, int pixelSize);

    platform::SpriteSheet sheet_;
    GlyphAtlas atlas_;
    GlProgram textured_, plain_;
    GLuint samplers_[2] = {0, 0};  // nearest (glyphs), linear (sprites)
    GLuint texture_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t indexCapacity_ = 0, vertexCapacity_ = 0;
    std::vector<Run> runs_;
    int drawCalls_ = 0;
    std::function<void()> beforeTextureUpload_;
    int width_ = 0, height_ = 0;
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<uint8_t> upload_;
    platform::Vec2 whiteUv_{0, 0};
};

}  // namespace gl
