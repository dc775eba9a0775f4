// Glyphs of one TrueType font (DejaVu Sans), rasterised by stb_truetype at the exact pixel size they are
// drawn at, so text is crisp at every scale. Glyphs are packed on demand into a region of an image
// that the interface painter uploads; when the region is full it starts over.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <stb_truetype.h>

namespace gl {

class GlyphAtlas {
  public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in the atlas image; 0 x 0 for blanks
        float left = 0, top = 0;  // bitmap corner from the pen: right, and up from the baseline
        float advance = 0;
    };
    struct Metrics {
        float ascent, descent, lineHeight;  // pixels; descent is negative
    };

    // `width` x `height` of coverage bytes, addressed from (originX, originY) of the atlas image.
    GlyphAtlas(int width, int height);
    // Returns false (and keeps no font) when the file is missing or not a font.
    bool load(const std::string& path, std::string& error);
    bool loaded() const { return loaded_; }

    // The glyph of `codepoint` at `pixelSize`, rasterised if needed; nullptr if the atlas cannot take it.
    const Glyph* glyph(uint32_t codepoint, int pixelSize);
    float kerning(uint32_t left, uint32_t right, int pixelSize);
    Metrics metrics(int pixelSize) const;

    // Coverage bytes, one per pixel, rows from the top, and the rows changed since the last take.
    const std::vector<uint8_t>& coverage() const { return coverage_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool takeDirtyRows(int& first, int& last);
    // Bumped each time the atlas started over; glyph positions of older generations are stale.
    uint32_t generation() const { return generation_; }

  private:
    void reset();
    int glyphIndex(uint32_t codepoint);

    int width_, height_;
    std::vector<uint8_t> fontData_;
    stbtt_fontinfo font_{};
    bool loaded_ = false;
    std::vector<uint8_t> coverage_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<uint32_t, int> indices_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyFirst_ = -1, dirtyLast_ = -1;
    uint32_t generation_ = 0;
};

}  // namespace gl
