/*
 * Paints square wall and floor pictures pixel by pixel from a recipe. Each pixel picks a base
 * colour by its place in the pattern, then is varied by noise and by hashes of the recipe's seed,
 * so the same recipe gives the same picture. Both painters end in finish, which splits the result
 * into a mean colour, returned through `mean`, and a texture of factors around it.
 */
#include "scenes/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Random.h"

using platform::Color;
using platform::mixBits;
using platform::TextureImage;
using platform::Vec3;

namespace {

constexpr int kSize = TextureImage::kSize;

// The two coordinates are mixed in different ways, so (1, 2) and (2, 1) give unrelated values.
// Callers add small numbers to the seed to get independent draws for the same place.
uint32_t hash(uint32_t seed, int a, int b = 0) {
    return mixBits(seed ^ mixBits(static_cast<uint32_t>(a) * 0x9e3779b9U ^
                                  mixBits(static_cast<uint32_t>(b) + 0x632be5abU)));
}

// 0..1 from a hash.
float unit(uint32_t h) {
    // Uses the low 24 bits, which a float holds exactly; both 0 and 1 can come out.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Value noise over the picture that repeats across its edges: `cells` lattice cells per side.
float noise(float x, float y, int cells, uint32_t seed) {
    const float step = static_cast<float>(kSize) / static_cast<float>(cells);
    const float fx = x / step, fy = y / step;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        // The double remainder brings negative indices into range too: with 4 cells, -1 becomes 3
        // and 4 becomes 0. This is what joins opposite edges.
        return unit(hash(seed, ((i % cells) + cells) % cells, ((j % cells) + cells) % cells));
    };
    // Eases the blend so that its slope is zero at the lattice points, which hides the grid: a
    // quarter of the way gives 0.156, not 0.25.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Several octaves, -0.5..0.5 around zero.
float grain(float x, float y, uint32_t seed) {
    float sum = 0, weight = 0.5f;
    // Five octaves, each with its own seed. Their weights, 0.5 falling to about 0.046, add up to
    // about 1.055, so after the final scaling the extreme is about 0.84 either way, reached only
    // if every octave peaks together.
    for (int cells = 4; cells <= 64; cells *= 2, weight *= 0.55f)
        sum += weight * (noise(x, y, cells, seed + static_cast<uint32_t>(cells)) - 0.5f);
    return sum * 1.6f;
}

Vec3 rgb(const Color& c) {
    return Vec3(c.r, c.g, c.b);
}

// The sRGB curve and its inverse below: averages and ratios of light are only right on linear
// values, while recipes and the mean are colours as shown.
float toLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float toShown(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
}

// The painted picture (as shown) turned into factors of its mean colour.
TextureImage finish(const std::vector<Vec3>& painted, Color& mean) {
    std::vector<Vec3> linear(painted.size());
    Vec3 sum(0);
    for (size_t i = 0; i < painted.size(); ++i) {
        // Grain and edge tints can push a colour outside 0..1, so it is clamped before it enters
        // the curve.
        const Vec3 c = glm::clamp(painted[i], Vec3(0), Vec3(1));
        linear[i] = Vec3(toLinear(c.x), toLinear(c.y), toLinear(c.z));
        sum += linear[i];
    }
    // The floor keeps a channel that is black all over from dividing by zero.
    const Vec3 m = glm::max(sum / static_cast<float>(painted.size()), Vec3(1e-4f));
    mean = Color{toShown(m.x), toShown(m.y), toShown(m.z), 1};
    TextureImage image;
    image.rgba.resize(painted.size() * 4);
    for (size_t i = 0; i < linear.size(); ++i) {
        // The mean maps to one half, leaving room for pixels up to twice as bright; anything above
        // is cut off. A linear 0.3 over a mean of 0.2 gives 0.75, stored as 191. To get the colour
        // back, multiply the linear mean by twice the factor.
        const Vec3 f = glm::clamp(linear[i] / m * 0.5f, Vec3(0), Vec3(1));
        for (int k = 0; k < 3; ++k) image.rgba[i * 4 + k] = static_cast<uint8_t>(std::lround(f[k] * 255.f));
        image.rgba[i * 4 + 3] = 255;
    }
    return image;
}

// Distance from a point to a segment. Clamping t measures from the nearer end beyond the segment,
// which gives strokes round ends; the 1e-6 covers a segment of zero length.
float segment(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t =
        std::clamp(((px - ax) * dx + (py - ay) * dy) / std::max(dx * dx + dy * dy, 1e-6f), 0.f, 1.f);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Whether the point (x, y) of a glyph cell (0..1 across, 0..1 up) is inked for glyph `kind`.
bool glyphAt(int kind, float x, float y) {
    constexpr float w = 0.09f;  // stroke half width, in cell widths
    auto line = [&](float ax, float ay, float bx, float by) { return segment(x, y, ax, ay, bx, by) < w; };
    auto ring = [&](float cx, float cy, float rx, float ry) {
        // d is 1 on the ellipse. Scaling by the smaller radius makes the stroke true along that
        // axis and wider along the other: the eye's outline is 0.09 to each side at top and
        // bottom, but about 0.21 at its corners.
        const float d = std::hypot((x - cx) / rx, (y - cy) / ry);
        return std::abs(d - 1.f) * std::min(rx, ry) < w;
    };
    auto dot = [&](float cx, float cy, float r) { return std::hypot(x - cx, y - cy) < r; };
    switch (kind) {
        case 0:  // a reed: stem and leaf
            return line(0.5f, 0.05f, 0.5f, 0.8f) || line(0.5f, 0.8f, 0.75f, 0.95f) ||
                   line(0.5f, 0.55f, 0.3f, 0.7f);
        case 1:  // an eye
            return ring(0.5f, 0.55f, 0.38f, 0.16f) || dot(0.5f, 0.55f, 0.1f) ||
                   line(0.4f, 0.38f, 0.3f, 0.12f);
        case 2:  // water: three ripples
            for (int r = 0; r < 3; ++r) {
                // Centre lines at 0.25, 0.5 and 0.75 wave in step, so about 0.1 of clear space
                // stays between the ripples.
                const float cy = 0.25f + 0.25f * static_cast<float>(r);
                if (std::abs(y - cy - 0.06f * std::sin(x * 18.f)) < w * 0.8f && x > 0.1f && x < 0.9f)
                    return true;
            }
            return false;
        case 3:  // the loop and cross
            return ring(0.5f, 0.75f, 0.18f, 0.17f) || line(0.5f, 0.05f, 0.5f, 0.58f) ||
                   line(0.22f, 0.5f, 0.78f, 0.5f);
        case 4:  // a bird standing
            return ring(0.5f, 0.5f, 0.26f, 0.16f) || dot(0.72f, 0.76f, 0.1f) ||
                   line(0.45f, 0.34f, 0.4f, 0.05f) || line(0.28f, 0.45f, 0.1f, 0.35f);
        case 5:  // the sun
            return dot(0.5f, 0.55f, 0.22f) || line(0.15f, 0.2f, 0.85f, 0.2f);
        case 6:  // a snake
            return (std::abs(x - 0.5f - 0.22f * std::sin(y * 9.f)) < w && y > 0.08f && y < 0.8f) ||
                   dot(0.45f, 0.84f, 0.1f);
        default:  // a seated figure
            return dot(0.5f, 0.84f, 0.12f) || line(0.5f, 0.72f, 0.5f, 0.35f) ||
                   line(0.5f, 0.35f, 0.8f, 0.35f) || line(0.8f, 0.35f, 0.8f, 0.05f) ||
                   line(0.5f, 0.6f, 0.25f, 0.45f);
    }
}

}  // namespace

TextureImage ProceduralTextures::wall(const WallRecipe& r, Color top, Color& mean) {
    std::vector<Vec3> px(static_cast<size_t>(kSize * kSize));
    // At least one course is assumed, but r.courses must not exceed kSize, or the height becomes 0
    // and the division by it below fails.
    const int courseHeight = kSize / std::max(1, r.courses);
    const int blocksPerCourse = 3;
    const int blockWidth = kSize / blocksPerCourse;
    constexpr int kCell = 16;  // glyph cells along the band
    // The border stripes take 3 rows at each edge of the band, so 5 leaves 2 plain rows between
    // stripe and glyphs.
    const int glyphLow = kBandLow + 5, glyphHigh = kBandHigh - 5;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float g = grain(static_cast<float>(x), static_cast<float>(y), r.seed);
            Vec3 c;
            // Row 0 is the foot of the wall. The cap is tested first, so it wins over any band or
            // stone in the topmost rows.
            if (y >= kSize - kCapRows) {
                c = rgb(top) * (1.f + g * 0.2f);
            } else if (y >= kBandLow && y < kBandHigh) {
                const bool stripe = y < kBandLow + 3 || y >= kBandHigh - 3;
                c = rgb(stripe ? r.border : r.band) * (1.f + g * r.grain * 0.7f);
                if (y >= glyphLow && y < glyphHigh) {
                    const int cell = x / kCell;
                    // Only the cell number is hashed, so all rows of a cell agree on the glyph; 8
                    // matches the number of shapes in glyphAt.
                    const int kind = static_cast<int>(hash(r.seed + 7, cell) % 8);
                    const float gx = (static_cast<float>(x % kCell) + 0.5f) / kCell;
                    const float gy =
                        (static_cast<float>(y - glyphLow) + 0.5f) / static_cast<float>(glyphHigh - glyphLow);
                    const auto inked = [&](float ox, float oy) {
                        // Shows the glyph from 0.1 to 0.9 of its width, so ink outside that span
                        // is cut off at the cell's sides.
                        return glyphAt(kind, 0.1f + 0.8f * (gx + ox), gy + oy);
                    };
                    if (inked(0, 0)) {
                        c = rgb(r.glyph) * (1.f + g * 0.2f);
                    } else if (!r.paintedGlyphs && inked(1.f / kCell, 1.f / 20.f)) {
                        // Reached by a pixel that is not inked itself while the spot one pixel
                        // right and a twentieth of the glyph's height up is, so the light edge
                        // lies to the lower left of each stroke.
                        c *= 1.18f;  // the lit lip of the cut
                    }
                }
            } else {
                const int course = y / courseHeight;
                const int shift = (course % 2) * blockWidth / 2;
                // Wraps around the picture, so a block cut by the right edge has the same number,
                // and so the same tint, as its other part on the left.
                const int bx = ((x + shift) % kSize) / blockWidth;
                const int inX = (x + shift) % blockWidth, inY = y % courseHeight;
                // Each block draws only its left and lower joint; its neighbours supply the other
                // two sides.
                const bool joint = inX < 2 || inY < 2;
                const float tint = 0.9f + 0.2f * unit(hash(r.seed, course, bx));
                c = joint ? rgb(r.joint) * (1.f + g * 0.3f) : rgb(r.stone) * tint * (1.f + g * r.grain);
                // Chipped arrises: a shade along the block's lower and right edges.
                if (!joint && (inY == 2 || inX == blockWidth - 1)) c *= 0.88f;
                // The lighter upper and left edges. Where they meet a shaded edge both factors
                // apply, giving about 0.95.
                if (!joint && (inY == courseHeight - 1 || inX == 2)) c *= 1.08f;
            }
            px[static_cast<size_t>(y * kSize + x)] = c;
        }
    return finish(px, mean);
}

TextureImage ProceduralTextures::floor(const FloorRecipe& r, Color& mean) {
    std::vector<Vec3> px(static_cast<size_t>(kSize * kSize));
    const int tile = kSize / std::max(1, r.tiles);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float g = grain(fx, fy, r.seed);
            Vec3 c;
            if (r.pattern == FloorPattern::Sand) {
                // Wind ripples across packed sand, and a scatter of grit.
                const float ripple = 0.5f + 0.5f * std::sin((fy + 10.f * noise(fx, fy, 4, r.seed + 3)) *
                                                            6.2831853f * 6.f / kSize);
                // The second colour never exceeds 60 percent of the mix. The sine makes six whole
                // waves over the height, so the ripples meet at the top and bottom edges.
                c = glm::mix(rgb(r.stone), rgb(r.second), ripple * 0.6f) * (1.f + g * r.grain);
                // About one pixel in 97 becomes a dark grain.
                if (hash(r.seed + 11, x, y) % 97 == 0) c *= 0.7f;
            } else {
                const int row = y / tile;
                // Slabs are two tiles wide, and odd rows move by half a tile: with 32-pixel tiles,
                // a 64 by 32 slab shifts by 16.
                const int shift = r.pattern == FloorPattern::Slabs ? (row % 2) * tile / 2 : 0;
                const int wide = r.pattern == FloorPattern::Slabs ? 2 : 1;
                const int col = ((x + shift) % kSize) / (tile * wide);
                const int inX = (x + shift) % (tile * wide), inY = y % tile;
                const bool joint = inX < 2 || inY < 2;
                // Colours alternate by row plus column, so r.tiles should be even for the pattern
                // to go on across a repeat; with 3 tiles, two of the same colour would meet.
                const bool second = r.pattern == FloorPattern::Checker && (row + col) % 2 == 1;
                const float tint = 0.88f + 0.24f * unit(hash(r.seed, row, col));
                c = joint ? rgb(r.joint) * (1.f + g * 0.3f)
                          : rgb(second ? r.second : r.stone) * tint * (1.f + g * r.grain);
                // A crack across some tiles.
                if (!joint && hash(r.seed + 5, row, col) % 5 == 0) {
                    // t is the height at which the crack enters on the left. The slope takes it to
                    // 0.6 of the tile's height after one tile's width, before the noise bends it:
                    // with 32-pixel tiles, t = 0.2 runs from 6.4 to 19.2.
                    const float t = unit(hash(r.seed + 6, row, col));
                    const float line =
                        std::abs(static_cast<float>(inY) -
                                 (t * tile + (inX * (0.6f - t)) + 3.f * noise(fx, fy, 16, r.seed + 9)));
                    if (line < 0.8f) c *= 0.6f;
                }
                // Brightens the first row and column inside the joint, over a crack as well.
                if (!joint && (inY == 2 || inX == 2)) c *= 1.07f;
            }
            px[static_cast<size_t>(y * kSize + x)] = c;
        }
    return finish(px, mean);
}
