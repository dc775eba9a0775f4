/*
 * Records image and text commands, expands them into coloured quads and draws them with OpenGL
 * into the bound framebuffer. One square texture holds the sprite sheet in its first rows and a
 * copy of the glyph atlas in the rest, so quads of both sorts share a vertex buffer. Between begin
 * and end, image and text only append commands; end turns them into vertices and runs, uploads the
 * atlas rows that changed and then issues the draw calls. Measuring, caret placement and drawing
 * round the font size alike and add up the same glyph advances. init has to succeed, with a GL
 * context current, before end is called.
 */
#include "frontends/gl/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/app/ProgramFiles.h"

namespace gl {

using platform::Vec2;

namespace {
// Side of the shared texture in texels, and the divisor behind the uv coordinates computed here.
// The glyph atlas gets what the sheet leaves: 2048 columns by 2048 - 256 = 1792 rows.
constexpr int kTextureSize = 2048;

// The interface's font, DejaVu Sans (Debian's fonts-dejavu-core): packed into the page's file system in
// the browser; on the desktop in the fonts of the prefix the program is installed in, else in the
// system's.
platform::ProgramFiles::Search findFont() {
#ifdef __EMSCRIPTEN__
    return platform::ProgramFiles::firstFile({"/fonts/DejaVuSans.ttf"});
#else
    constexpr const char* kFont = "/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::vector<std::string> files;
    // An empty folder is left out: with it the path would begin with "/../share", which is looked
    // up from the root.
    if (const std::string exe = platform::ProgramFiles::executableFolder(); !exe.empty())
        files.push_back(exe + "/../share" + kFont);
    for (const std::string& share : platform::ProgramFiles::systemDataFolders())
        files.push_back(share + kFont);
    return platform::ProgramFiles::firstFile(files);
#endif
}
// The sheet may be at most this many rows high: init clears the rows from here on after uploading
// it, and would wipe whatever reached further.
constexpr int kGlyphTop = 256;  // the sprite sheet takes the rows above

// Pixels become clip coordinates without a flip, since both have y growing upwards: x = 200 on a
// screen 800 wide gives 200 / 800 * 2 - 1 = -0.5. The flat colour works because quad gives all
// four vertices the same one.
constexpr const char* kVertex = R"(
precision highp float;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
flat out vec4 v_color;  // one colour per quad: its pixels take it without interpolating
void main() {
    v_uv = a_uv;
    // Premultiplied, to match the texture.
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// init puts the TEXTURED define in front and builds this text twice. The plain variant samples
// nothing, so it needs neither u_atlas nor a sampler.
constexpr const char* kFragment = R"(
precision highp float;
uniform sampler2D u_atlas;
in vec2 v_uv;
flat in vec4 v_color;
out vec4 o_color;
void main() {
#if TEXTURED
    o_color = texture(u_atlas, v_uv) * v_color;
#else
    o_color = v_color;
#endif
}
)";

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

// Row 0 of the atlas lies at row kGlyphTop of the texture; emitText and end both add that offset
// and must go on agreeing.
UiPainter::UiPainter() : atlas_(kTextureSize, kTextureSize - kGlyphTop) {}

// The names stay 0 until init generates them, so a painter whose init failed early deletes nothing
// here. The two samplers are generated together, so the first stands for both.
UiPainter::~UiPainter() {
    if (samplers_[0]) glDeleteSamplers(2, samplers_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

// A shader that does not build ends init with false and `error` set, before any sampler, texture
// or buffer is generated. Trouble with the font only fills `warning`, and init carries on.
bool UiPainter::init(std::string& error, std::string& warning) {
    if (!textured_.build("interface", kVertex, std::string("#define TEXTURED 1\n") + kFragment, error))
        return false;
    if (!plain_.build("interface (plain)", kVertex, std::string("#define TEXTURED 0\n") + kFragment, error))
        return false;
    // glUniform1i writes to the program in use, hence the order. The value stays with the program,
    // so end need not set it again.
    glUseProgram(textured_.id());
    glUniform1i(textured_.uniform("u_atlas"), 0);
    // Glyphs are drawn at their own size on whole pixels, where the nearest texel is exact and cheaper
    // to fetch than a filtered one; sprites are scaled and filtered.
    glGenSamplers(2, samplers_);
    // end picks a sampler by the same index: 0 for glyphs, 1 for sprites.
    for (int i = 0; i < 2; ++i) {
        const GLint filter = i == 0 ? GL_NEAREST : GL_LINEAR;
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    const platform::ProgramFiles::Search font = findFont();
    std::string fontError;
    if (font.found.empty())
        warning = "text will not be drawn: the font DejaVuSans.ttf (fonts-dejavu-core) is in none of: " +
                  font.lookedIn();
    else if (!atlas_.load(font.found, fontError))
        warning = "text will not be drawn: " + fontError;

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The sampler bound in end overrides these settings. They still matter without one: the
    // default minifying filter wants mipmaps, which this texture does not have, and it would count
    // as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The null pointer reserves storage without filling it; the uploads below and those in end
    // write into parts of it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The sheet, premultiplied so that filtering at the sprites' edges does not darken them.
    std::vector<uint8_t> sheet = sheet_.pixels();
    // Adding 127 before the division rounds to the nearest value: colour 100 at alpha 50 is 5000 /
    // 255 = 19.6, stored as 5127 / 255 = 20 where plain truncation would give 19.
    for (size_t i = 0; i < sheet.size(); i += 4) {
        const unsigned a = sheet[i + 3];
        for (size_t k = 0; k < 3; ++k) sheet[i + k] = static_cast<uint8_t>((sheet[i + k] * a + 127) / 255);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, sheet_.width(), sheet_.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    sheet.data());
    // The glyph rows start out transparent, because end uploads only the rows the atlas reports as
    // changed and leaves the others as they are.
    std::vector<uint8_t> clear(static_cast<size_t>(kTextureSize) * (kTextureSize - kGlyphTop) * 4, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, kGlyphTop, kTextureSize, kTextureSize - kGlyphTop, GL_RGBA,
                    GL_UNSIGNED_BYTE, clear.data());
    const auto* solid = sheet_.find("solid");
    whiteUv_ = Vec2((static_cast<float>(solid->x) + solid->width * 0.5f) / kTextureSize,
                    (static_cast<float>(solid->y) + solid->height * 0.5f) / kTextureSize);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array keeps the attribute pointers, each with the array buffer bound when it was
    // set, and the element buffer. That is why end can restore them all with one bind.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
    return true;
}

// The lead byte tells how many bytes follow and gives the top bits; each following byte adds six
// more. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC, the euro sign.
std::vector<uint32_t> UiPainter::decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t extra;
        if (b < 0x80) {
            cp = b, extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1Fu, extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0Fu, extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07u, extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last byte of the sequence must lie inside the text before any is read: at i = 3 with
        // two to follow, a text of 5 bytes is too short, as 3 + 2 < 5 fails.
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Only the lead byte is given up, so that a good character right after it survives: E2 41
        // yields U+FFFD and then "A".
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// vertices_ is left alone until emit clears it, so quadCount goes on reporting the last expansion.
void UiPainter::begin(int width, int height) {
    width_ = width;
    height_ = height;
    commands_.clear();
}

// What could not be seen is dropped here and never becomes a command. The name is copied, as the
// view need not live until end.
void UiPainter::image(const PixelRect& rect, std::string_view sprite, const ImageStyle& style) {
    if (rect.width <= 0 || rect.height <= 0 || style.color.a <= 0) return;
    commands_.push_back({false, rect, std::string(sprite), style, {}});
}

// Unlike an image, a text with an empty rect is kept: text is not clipped to its rect, and a width
// of 0 merely means no wrapping.
void UiPainter::text(const PixelRect& rect, std::string_view utf8, const TextStyle& style) {
    if (utf8.empty() || style.color.a <= 0 || style.size <= 0) return;
    commands_.push_back({true, rect, std::string(utf8), {}, style});
}

// Kerning counts only between neighbours inside [from, to): three code points add three advances
// and two kernings. A code point without a glyph adds no advance.
float UiPainter::advance(const std::vector<uint32_t>& cps, size_t from, size_t to, int px) {
    float w = 0;
    for (size_t i = from; i < to; ++i) {
        if (const auto* g = atlas_.glyph(cps[i], px)) w += g->advance;
        if (i + 1 < to) w += atlas_.kerning(cps[i], cps[i + 1], px);
    }
    return w;
}

// Gives at least one line, even for an empty text, which emitText relies on when it subtracts one
// from the count. A newline at the very end opens one more, empty line.
std::vector<UiPainter::Line> UiPainter::layout(const std::vector<uint32_t>& text, int px, float maxWidth) {
    std::vector<Line> lines;
    size_t start = 0;
    auto pushLine = [&](size_t a, size_t b) {
        // Trailing spaces of a wrapped line take no room.
        size_t e = b;
        while (e > a && text[e - 1] == ' ') --e;
        lines.push_back(
            {std::vector<uint32_t>(text.begin() + static_cast<long>(a), text.begin() + static_cast<long>(e)),
             advance(text, a, e, px)});
    };
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\n') ++end;
        // One paragraph [start, end): greedy word wrap.
        size_t lineStart = start;
        if (maxWidth > 0) {
            size_t lastBreak = std::string::npos;
            float width = 0;
            for (size_t i = start; i < end; ++i) {
                const auto* g = atlas_.glyph(text[i], px);
                float w = g ? g->advance : 0;
                if (i > lineStart) w += atlas_.kerning(text[i - 1], text[i], px);
                if (text[i] == ' ') lastBreak = i;
                // The half pixel lets a text fit a width that differs from its own by rounding.
                // Requiring i > lineStart leaves at least one code point on each line, however
                // narrow the width, and a space never forces a break, since trailing spaces are
                // trimmed.
                if (width + w > maxWidth + 0.5f && i > lineStart && text[i] != ' ') {
                    // Cuts after the last space, or before this code point when the line has none.
                    // In "ab cd" overflowing at "d" (i = 4) the space is at 2, so the cut is 3 and
                    // "cd" moves down whole.
                    size_t cut = lastBreak != std::string::npos && lastBreak > lineStart ? lastBreak + 1 : i;
                    pushLine(lineStart, cut);
                    lineStart = cut;
                    lastBreak = std::string::npos;
                    // Part of the word may already have been passed, so the new line's width is
                    // measured again from its start up to and including i.
                    width = advance(text, lineStart, i + 1, px);
                    continue;
                }
                width += w;
            }
        }
        pushLine(lineStart, end);
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

// The width is that of the widest line. The height counts full line heights, so an empty text
// still measures one line.
Vec2 UiPainter::measure(std::string_view utf8, float size, float maxWidth) {
    const int px = std::max(1, static_cast<int>(std::lround(size)));
    auto lines = layout(decodeUtf8(utf8), px, maxWidth);
    float w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    return Vec2(w, atlas_.metrics(px).lineHeight * static_cast<float>(lines.size()));
}

// Works on one unwrapped line: the alignment shifts the start by the width of the whole text, and
// the width of the code points before the caret is added to it.
Vec2 UiPainter::caretPosition(const PixelRect& rect, std::string_view utf8, size_t bytes,
                              const TextStyle& style) {
    const int px = std::max(1, static_cast<int>(std::lround(style.size)));
    const auto m = atlas_.metrics(px);
    auto all = decodeUtf8(utf8);
    // A count past the end means the end. One that falls inside a character leaves a broken
    // sequence, which is measured as U+FFFD.
    auto before = decodeUtf8(utf8.substr(0, std::min(bytes, utf8.size())));
    const float full = advance(all, 0, all.size(), px);
    const float upTo = advance(before, 0, before.size(), px);
    float x = rect.x;
    if (style.horizontal == HAlign::Center) x = rect.x + (rect.width - full) * 0.5f;
    if (style.horizontal == HAlign::Right) x = rect.x + rect.width - full;
    // descent enters as a negative number: an ascent of 12 and a descent of -3 make 15. At the
    // bottom of a rect with y = 0 the top is then 15 and the baseline 3.
    const float blockHeight = m.ascent - m.descent;
    float top = rect.y + rect.height;
    if (style.vertical == VAlign::Middle) top = rect.y + (rect.height + blockHeight) * 0.5f;
    if (style.vertical == VAlign::Bottom) top = rect.y + blockHeight;
    const float baseline = std::round(top - m.ascent);
    return Vec2(std::round(x + upTo), std::round(baseline));
}

// p0 is the lower left corner and takes uv0, p1 the upper right and takes uv1. A new run starts
// only when the fill changes, so the runs follow each other without gaps in drawing order.
void UiPainter::quad(Fill fill, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const uint8_t c[4],
                     const platform::Mat4* t) {
    const size_t index = vertices_.size() / 4;
    if (runs_.empty() || runs_.back().fill != fill) runs_.push_back({fill, index, 0});
    ++runs_.back().quads;
    Vec2 corners[4] = {{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
    Vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = corners[i];
        if (t) {
            // Turning the corners here rather than by a uniform lets turned and upright quads
            // share a run.
            platform::Vec4 q = *t * platform::Vec4(p, 0, 1);
            p = Vec2(q.x, q.y);
        }
        vertices_.push_back({p.x, p.y, uvs[i].x, uvs[i].y, c[0], c[1], c[2], c[3]});
    }
}

namespace {
// The turn of a rect by `degrees` counter-clockwise about its pivot (0..1 in the rect).
platform::Mat4 turnAbout(const PixelRect& r, Vec2 pivotInRect, float degrees) {
    if (degrees == 0) return platform::Mat4(1);
    const Vec2 pivot(r.x + r.width * pivotInRect.x, r.y + r.height * pivotInRect.y);
    // Read from the right: the pivot goes to the origin, the rect is turned, the pivot goes back.
    // With x = 10, width 20 and pivot 0.5 the turn is about x = 20.
    return glm::translate(platform::Mat4(1), platform::Vec3(pivot, 0)) *
           glm::rotate(platform::Mat4(1), glm::radians(degrees), platform::Vec3(0, 0, 1)) *
           glm::translate(platform::Mat4(1), platform::Vec3(-pivot, 0));
}
}  // namespace

void UiPainter::emitImage(const Command& c) {
    const auto& s = c.image;
    const uint8_t rgba[4] = {toByte(s.color.r), toByte(s.color.g), toByte(s.color.b), toByte(s.color.a)};
    const platform::SpriteSheet::Entry* e = sheet_.find(c.content);
    if (!e) e = sheet_.find("solid");
    const float inv = 1.f / kTextureSize;
    PixelRect r = c.rect;
    const platform::Mat4 transform = turnAbout(r, s.pivot, s.rotationDegrees);
    const platform::Mat4* t = s.rotationDegrees != 0 ? &transform : nullptr;
    const float fill = std::clamp(s.fill, 0.f, 1.f);
    const float fillV = std::clamp(s.fillVertical, 0.f, 1.f);
    if (fill <= 0 || fillV <= 0) return;
    // Sheet rows run from the top, the screen from the bottom: v grows downwards in the sprite.
    const float u0 = static_cast<float>(e->x) * inv, u1 = static_cast<float>(e->x + e->width) * inv;
    const float vTop = static_cast<float>(e->y) * inv, vBottom = static_cast<float>(e->y + e->height) * inv;
    if (e->name == "solid") {
        quad(Fill::Plain, {r.x, r.y}, {r.x + r.width * fill, r.y + r.height * fillV}, whiteUv_, whiteUv_,
             rgba, t);
        return;
    }
    if (e->border <= 0) {
        // The picture is cut by the same fraction as the rect, so a bar is uncovered rather than
        // squeezed: at fill 0.25 a sprite from u 0 to 0.5 ends at 0.125.
        const float uEnd = u0 + (u1 - u0) * fill;
        const float vEnd = vBottom + (vTop - vBottom) * fillV;
        quad(Fill::Filtered, {r.x, r.y}, {r.x + r.width * fill, r.y + r.height * fillV}, {u0, vBottom},
             {uEnd, vEnd}, rgba, t);
        return;
    }
    // Nine slices: the corners keep their size (scaled by borderScale, shrunk if the rect is small).
    float b = static_cast<float>(e->border) * s.borderScale;
    // Opposite corners may meet but not overlap: a border of 8 at scale 2 wants 16, but a rect 20
    // high allows 10. Only the screen size shrinks; the corner still shows its whole border from
    // the sheet.
    b = std::min({b, r.width * 0.5f, r.height * 0.5f});
    const float bu = static_cast<float>(e->border) * inv;
    const float xs[4] = {r.x, r.x + b, r.x + r.width - b, r.x + r.width};
    const float ys[4] = {r.y, r.y + b, r.y + r.height - b, r.y + r.height};
    const float us[4] = {u0, u0 + bu, u1 - bu, u1};
    const float vs[4] = {vBottom, vBottom - bu, vTop + bu, vTop};
    const float xFill = r.x + r.width * fill, yFill = r.y + r.height * fillV;
    // Maps a cut inside [a0, a1] to the same fraction of [b0, b1]: 15 in 10..20 gives 0.3 in
    // 0.2..0.4. A slice of no width takes b0 instead of dividing by zero.
    auto part = [](float a0, float a1, float b0, float b1, float cut) {
        return b0 + (b1 - b0) * (a1 > a0 ? (cut - a0) / (a1 - a0) : 0);
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Slices starting at or beyond the fill's edge are left out. With width 100, corners
            // of 10 and fill 0.3, the left column is whole, the middle ends at 30 and the right
            // one, from 90, is missing.
            if (xs[i] >= xFill || ys[j] >= yFill) continue;
            const float x1 = std::min(xs[i + 1], xFill), y1 = std::min(ys[j + 1], yFill);
            // The middle of a panel is all sprite colour: a plain quad, with nothing to fetch.
            if (i == 1 && j == 1) {
                quad(Fill::Plain, {xs[i], ys[j]}, {x1, y1}, whiteUv_, whiteUv_, rgba, t);
                continue;
            }
            quad(Fill::Filtered, {xs[i], ys[j]}, {x1, y1}, {us[i], vs[j]},
                 {part(xs[i], xs[i + 1], us[i], us[i + 1], x1), part(ys[j], ys[j + 1], vs[j], vs[j + 1], y1)},
                 rgba, t);
        }
}

void UiPainter::emitText(const Command& c) {
    if (!atlas_.loaded()) return;
    const auto& s = c.text;
    const int px = std::max(1, static_cast<int>(std::lround(s.size)));
    const auto m = atlas_.metrics(px);
    const auto cps = decodeUtf8(c.content);
    const auto lines = layout(cps, px, s.wrap ? c.rect.width : 0);
    // The last line counts from its ascent to its descent only: three lines of height 20 with
    // ascent 15 and descent -4 take 2 * 20 + 19 = 59.
    const float blockHeight = m.lineHeight * static_cast<float>(lines.size() - 1) + (m.ascent - m.descent);
    const PixelRect& r = c.rect;
    float top = r.y + r.height;  // where the first line's ascent begins
    if (s.vertical == VAlign::Middle) top = r.y + (r.height + blockHeight) * 0.5f;
    if (s.vertical == VAlign::Bottom) top = r.y + blockHeight;
    const uint8_t rgba[4] = {toByte(s.color.r), toByte(s.color.g), toByte(s.color.b), toByte(s.color.a)};
    const float inv = 1.f / kTextureSize;
    // A turned text is laid out upright in its rect, then turned with it as a whole.
    const platform::Mat4 transform = turnAbout(r, s.pivot, s.rotationDegrees);
    const platform::Mat4* t = s.rotationDegrees != 0 ? &transform : nullptr;
    float baseline = std::round(top - m.ascent);
    for (const auto& line : lines) {
        float x = r.x;
        if (s.horizontal == HAlign::Center) x = r.x + (r.width - line.width) * 0.5f;
        if (s.horizontal == HAlign::Right) x = r.x + r.width - line.width;
        float pen = std::round(x);
        for (size_t i = 0; i < line.codepoints.size(); ++i) {
            const auto* g = atlas_.glyph(line.codepoints[i], px);
            if (!g) continue;
            // A glyph without pixels, such as a space, only moves the pen.
            if (g->width > 0) {
                // The position is rounded for each glyph while the pen keeps its fraction, so
                // errors do not add up: advances of 7.4 put glyphs at 0, 7 and 15. Whole pixels
                // are needed because glyphs are read with the nearest texel.
                const float gx = std::round(pen + g->left), gy = baseline + g->top;
                const float tx = static_cast<float>(g->x), ty = static_cast<float>(g->y + kGlyphTop);
                // Texture rows run downwards and the screen upwards, so the quad's lower edge
                // takes the glyph's last row.
                quad(Fill::Glyph, {gx, gy - static_cast<float>(g->height)},
                     {gx + static_cast<float>(g->width), gy},
                     {tx * inv, (ty + static_cast<float>(g->height)) * inv},
                     {(tx + static_cast<float>(g->width)) * inv, ty * inv}, rgba, t);
            }
            pen += g->advance;
            if (i + 1 < line.codepoints.size())
                pen += atlas_.kerning(line.codepoints[i], line.codepoints[i + 1], px);
        }
        // The step is rounded as well, which keeps every baseline on a whole pixel.
        baseline -= std::round(m.lineHeight);
    }
}

void UiPainter::emit() {
    vertices_.clear();
    runs_.clear();
    for (const auto& c : commands_) {
        if (c.isText)
            emitText(c);
        else
            emitImage(c);
    }
}

void UiPainter::end() {
    if (commands_.empty() || width_ <= 0 || height_ <= 0) return;
    // Read before emit, because emit asks the atlas for glyphs and so may make it start over.
    // Emitting must also come before the upload, or glyphs new in this frame would be missing from
    // the texture.
    const uint32_t generation = atlas_.generation();
    emit();
    // The glyph atlas started over while laying out: the early quads point at stale glyphs.
    if (atlas_.generation() != generation) emit();

    glBindTexture(GL_TEXTURE_2D, texture_);
    int first, last;
    if (atlas_.takeDirtyRows(first, last)) {
        if (beforeTextureUpload_) beforeTextureUpload_();
        // Both rows are included: 3 to 7 are five rows.
        const int rows = last - first + 1;
        upload_.resize(static_cast<size_t>(kTextureSize) * static_cast<size_t>(rows) * 4);
        const uint8_t* src = &atlas_.coverage()[static_cast<size_t>(first) * kTextureSize];
        for (size_t i = 0, n = static_cast<size_t>(kTextureSize) * static_cast<size_t>(rows); i < n; ++i) {
            const uint8_t a = src[i];
            // Coverage in all four channels is premultiplied white, which the shader's product
            // with the premultiplied colour turns into a tinted glyph.
            upload_[i * 4 + 0] = upload_[i * 4 + 1] = upload_[i * 4 + 2] = upload_[i * 4 + 3] = a;
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, kGlyphTop + first, kTextureSize, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                        upload_.data());
    }
    // Tested after the upload, so that changed glyph rows reach the texture even when there is
    // nothing to draw.
    if (vertices_.empty()) return;

    const size_t quads = vertices_.size() / 4;
    glBindVertexArray(vao_);
    // The indices depend only on a quad's number, so they are rebuilt only when the count outgrows
    // them; quad 1 gets 4, 5, 6, 4, 6, 7. The vertex array is bound before, as it holds the
    // element buffer's binding.
    if (quads > indexCapacity_) {
        indexCapacity_ = quads * 2;
        std::vector<uint32_t> indices(indexCapacity_ * 6);
        for (size_t q = 0; q < indexCapacity_; ++q) {
            const auto b = static_cast<uint32_t>(q * 4);
            const uint32_t idx[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(idx, idx + 6, &indices[q * 6]);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Capacity counts vertices, not bytes, and doubles the need so that a slowly growing interface
    // seldom reallocates.
    if (vertices_.size() > vertexCapacity_) {
        vertexCapacity_ = vertices_.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_ * sizeof(Vertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());

    const float size[2] = {static_cast<float>(width_), static_cast<float>(height_)};
    // Uniforms belong to a program, so both need the screen's size, whichever the runs use.
    for (GlProgram* p : {&textured_, &plain_}) {
        glUseProgram(p->id());
        glUniform2fv(p->uniform("u_screen"), 1, size);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The colours already carry their alpha, so the source is added as it is.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // In drawing order, one call per run of quads that are filled alike.
    drawCalls_ = 0;
    for (const Run& run : runs_) {
        glUseProgram(run.fill == Fill::Plain ? plain_.id() : textured_.id());
        if (run.fill != Fill::Plain) glBindSampler(0, samplers_[run.fill == Fill::Glyph ? 0 : 1]);
        // The offset is in bytes: a run that begins at quad 3 starts at index 18, byte 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(run.first * 6 * sizeof(uint32_t)));
        ++drawCalls_;
    }
    // A bound sampler would override the filters of whatever texture is drawn from unit 0 next.
    glBindSampler(0, 0);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace gl
