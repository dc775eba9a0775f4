/*
 * Turns a codepoint and pixel size into a cached glyph, rasterising it into a shared coverage
 * image on first use. Glyphs go left to right on shelves, each as high as its tallest glyph, and a
 * full image is wiped and filled again. The rows touched are gathered until `takeDirtyRows` hands
 * them over, and `generation_` tells users when the positions they hold have gone stale. A font
 * must be loaded before any glyph can be had.
 */
#include "frontends/gl/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace gl {

namespace {
constexpr int kPadding = 1;
// The size fills the low 16 bits and the codepoint the bits above: codepoint 65 at 20 pixels gives
// 65 * 65536 + 20 = 4259860.
uint64_t key(uint32_t codepoint, int size) {
    return (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint16_t>(size);
}
}  // namespace

GlyphAtlas::GlyphAtlas(int width, int height)
    : width_(width),
      height_(height),
      coverage_(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

bool GlyphAtlas::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open font " + path;
        return false;
    }
    // stb_truetype keeps a pointer into these bytes instead of copying them, so `fontData_` must
    // stay unchanged for as long as `font_` is used.
    fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(fontData_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font_, fontData_.data(), offset)) {
        error = "not a TrueType font: " + path;
        fontData_.clear();
        return false;
    }
    loaded_ = true;
    return true;
}

int GlyphAtlas::glyphIndex(uint32_t codepoint) {
    auto it = indices_.find(codepoint);
    if (it != indices_.end()) return it->second;
    int index = stbtt_FindGlyphIndex(&font_, static_cast<int>(codepoint));
    indices_.emplace(codepoint, index);
    return index;
}

GlyphAtlas::Metrics GlyphAtlas::metrics(int pixelSize) const {
    if (!loaded_)
        return {static_cast<float>(pixelSize) * 0.8f, -static_cast<float>(pixelSize) * 0.2f,
                static_cast<float>(pixelSize) * 1.2f};
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&font_, &ascent, &descent, &gap);
    float s = stbtt_ScaleForMappingEmToPixels(&font_, static_cast<float>(pixelSize));
    return {static_cast<float>(ascent) * s, static_cast<float>(descent) * s,
            static_cast<float>(ascent - descent + gap) * s};
}

float GlyphAtlas::kerning(uint32_t left, uint32_t right, int pixelSize) {
    if (!loaded_) return 0;
    float s = stbtt_ScaleForMappingEmToPixels(&font_, static_cast<float>(pixelSize));
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&font_, glyphIndex(left), glyphIndex(right))) * s;
}

// Marks the whole height dirty, since the wiped rows must be uploaded too. `indices_` is kept:
// glyph indices depend on the font alone.
void GlyphAtlas::reset() {
    glyphs_.clear();
    std::fill(coverage_.begin(), coverage_.end(), uint8_t{0});
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    dirtyFirst_ = 0;
    dirtyLast_ = height_ - 1;
    ++generation_;
}

const GlyphAtlas::Glyph* GlyphAtlas::glyph(uint32_t codepoint, int pixelSize) {
    if (!loaded_ || pixelSize <= 0) return nullptr;
    auto it = glyphs_.find(key(codepoint, pixelSize));
    if (it != glyphs_.end()) return &it->second;

    const int index = glyphIndex(codepoint);
    const float s = stbtt_ScaleForMappingEmToPixels(&font_, static_cast<float>(pixelSize));
    int advance, bearing;
    stbtt_GetGlyphHMetrics(&font_, index, &advance, &bearing);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&font_, index, s, s, &x0, &y0, &x1, &y1);
    Glyph g;
    g.advance = static_cast<float>(advance) * s;
    g.left = static_cast<float>(x0);
    g.top = static_cast<float>(-y0);
    const int w = x1 - x0, h = y1 - y0;
    // Blanks such as the space take no room in the image, but are still cached for their advance.
    if (w > 0 && h > 0) {
        // Tested before any wipe, so a glyph too big even for an empty image does not cost the
        // others their places.
        if (w + kPadding > width_ || h + kPadding > height_) return nullptr;
        // With a width of 256 and the shelf filled to 250, a glyph 10 wide needs 261 and opens a
        // new shelf below.
        if (shelfX_ + w + kPadding > width_) {
            shelfY_ += shelfHeight_;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h + kPadding > height_) {
            // Full: start over. Text drawn later this frame re-rasterises what it needs.
            reset();
        }
        g.x = shelfX_;
        g.y = shelfY_;
        g.width = w;
        g.height = h;
        stbtt_MakeGlyphBitmap(
            &font_,
            &coverage_[static_cast<size_t>(g.y) * static_cast<size_t>(width_) + static_cast<size_t>(g.x)], w,
            h, width_, s, s, index);
        shelfX_ += w + kPadding;
        shelfHeight_ = std::max(shelfHeight_, h + kPadding);
        // -1 stands for no dirty rows, so it must not enter the minimum.
        dirtyFirst_ = dirtyFirst_ < 0 ? g.y : std::min(dirtyFirst_, g.y);
        dirtyLast_ = std::max(dirtyLast_, g.y + h - 1);
    }
    // The pointer survives later insertions into the map, but not a `reset`, which a later call
    // for another glyph can trigger.
    return &glyphs_.emplace(key(codepoint, pixelSize), g).first->second;
}

bool GlyphAtlas::takeDirtyRows(int& first, int& last) {
    if (dirtyFirst_ < 0) return false;
    first = dirtyFirst_;
    last = dirtyLast_;
    dirtyFirst_ = dirtyLast_ = -1;
    return true;
}

}  // namespace gl
