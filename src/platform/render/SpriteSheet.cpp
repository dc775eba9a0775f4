/*
 * Paints the built-in sprites into one pixel buffer while a SpriteSheet is being constructed. The
 * constructor walks the icon table, gives each icon a square cell and runs its paint function with
 * a Painter bound to that cell. A paint function layers shapes from back to front: each shape is a
 * distance function that Painter::fill samples once per pixel, turns into edge coverage and blends
 * over what the cell already holds. The table's order therefore fixes both the layout of the sheet
 * and the order of the entries that find searches.
 */
#include "platform/render/SpriteSheet.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Math.h"

namespace platform {

namespace {
// Paint with signed distances (negative inside) in cell units; one pixel of smoothing at the edge.
struct Rgba {
    // Straight alpha: r, g and b are not multiplied by a, which the blend in Painter::over relies
    // on.
    float r, g, b, a;
};
// Splits 0xRRGGBB into channels from 0 to 1: 0xf2c230 gives 242, 194 and 48, each divided by 255.
constexpr Rgba rgb(uint32_t hex, float a = 1) {
    return {static_cast<float>((hex >> 16) & 255) / 255.f, static_cast<float>((hex >> 8) & 255) / 255.f,
            static_cast<float>(hex & 255) / 255.f, a};
}

using Sdf = std::function<float(Vec2)>;

float circle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}
// A line with round ends, r being half its thickness. h is how far along a to b the nearest point
// lies, held to 0..1 so the line stops at its ends. The points a and b must differ, or h divides
// by zero.
float segment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - r;
}
// The half size is shrunk by r and the distance then reduced by r, so the straight sides still
// reach lo and hi while the corners are rounded. For the panel, 0.48 - 0.25 leaves 0.23; at p =
// (0.98, 0.5) q.x is 0.25, and the result is 0, on the edge. r must not exceed half the shorter
// side.
float roundedBox(Vec2 p, Vec2 lo, Vec2 hi, float r) {
    Vec2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f - Vec2(r);
    Vec2 q = glm::abs(p - c) - h;
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - r;
}
// A convex polygon, corners counter-clockwise.
float polygon(Vec2 p, std::initializer_list<Vec2> pts) {
    std::vector<Vec2> v(pts);
    // The largest distance over all the edge lines wins, so a point is inside only when it is
    // behind every edge; this is why the shape must be convex. Past a corner the value is smaller
    // than the true distance, but its sign is still right.
    float d = -1e9f;
    for (size_t i = 0; i < v.size(); ++i) {
        Vec2 a = v[i], b = v[(i + 1) % v.size()];
        Vec2 e = glm::normalize(b - a);
        Vec2 n(e.y, -e.x);  // outward for a counter-clockwise polygon
        d = std::max(d, glm::dot(p - a, n));
    }
    return d;
}

// Holds a reference to the pixel buffer, which must outlive it, and checks no bounds, so the whole
// cell has to lie within the sheet.
class Painter {
  public:
    Painter(std::vector<uint8_t>& pixels, int sheetWidth, int x, int y, int size)
        : pixels_(pixels), sheetWidth_(sheetWidth), x_(x), y_(y), size_(size) {}

    void fill(const Sdf& sdf, Rgba color) {
        for (int j = 0; j < size_; ++j)
            for (int i = 0; i < size_; ++i) {
                // Cell coordinates 0..1 with y up, sampled at the pixel's centre.
                Vec2 p((static_cast<float>(i) + 0.5f) / static_cast<float>(size_),
                       1.f - (static_cast<float>(j) + 0.5f) / static_cast<float>(size_));
                // The distance in pixels becomes a ramp one pixel wide, centred on the outline. In
                // a 96 pixel cell a distance of 0 gives 0.5, -1/192 or less gives 1, and 1/192 or
                // more gives 0.
                float coverage = std::clamp(0.5f - sdf(p) * static_cast<float>(size_), 0.f, 1.f);
                if (coverage <= 0) continue;
                over(i, j, color, coverage * color.a);
            }
    }

  private:
    // Source-over blending with straight alpha. On an empty pixel da is 0, so the colour is stored
    // undimmed and only alpha carries the coverage: white at half coverage becomes 255, 255, 255,
    // 128. This keeps dark fringes off the edges.
    void over(int i, int j, Rgba c, float a) {
        uint8_t* px = &pixels_[(static_cast<size_t>(y_ + j) * static_cast<size_t>(sheetWidth_) +
                                static_cast<size_t>(x_ + i)) *
                               4];
        float da = px[3] / 255.f;
        float oa = a + da * (1 - a);
        auto mixc = [&](int k, float src) {
            float dst = px[k] / 255.f;
            // With both alphas at 0 there is no colour to recover, and dividing by oa would fail.
            float out = oa > 0 ? (src * a + dst * da * (1 - a)) / oa : 0;
            px[k] = static_cast<uint8_t>(std::lround(std::clamp(out, 0.f, 1.f) * 255));
        };
        mixc(0, c.r);
        mixc(1, c.g);
        mixc(2, c.b);
        px[3] = static_cast<uint8_t>(std::lround(oa * 255));
    }

    std::vector<uint8_t>& pixels_;
    int sheetWidth_, x_, y_, size_;
};

constexpr int kCell = 96;
// Leaves 4 transparent pixels between neighbouring cells, so sampling slightly past one sprite
// does not pick up the next.
constexpr int kPitch = 100;
const Rgba kWhite = rgb(0xffffff);

struct Icon {
    const char* name;
    int border;  // in cell pixels
    // A plain function pointer, so the table's own lambdas cannot capture; the distance functions
    // inside them can.
    void (*paint)(Painter&);
};

// The sheet has room for 19 icons: ten cells to a row, less the solid block's, in two rows. A
// third row would end at pixel 298 of a sheet 256 high, so more icons need a taller sheet.
const Icon kIcons[] = {
    {"circle", 0,
     [](Painter& p) {
         p.fill([](Vec2 q) { return circle(q, {0.5f, 0.5f}, 0.48f); }, kWhite);
     }},
    {"ring", 0,
     [](Painter& p) {
         // The absolute value turns a disc into a band around its outline, here from radius 0.38
         // to 0.48.
         p.fill([](Vec2 q) { return std::abs(circle(q, {0.5f, 0.5f}, 0.43f)) - 0.05f; }, kWhite);
     }},
    {"panel", 32,
     [](Painter& p) {
         // Each corner ends (0.02 + 0.25) * 96, about 26 pixels, into the cell, inside the 32
         // pixel border, so stretching leaves the curve alone.
         p.fill([](Vec2 q) { return roundedBox(q, {0.02f, 0.02f}, {0.98f, 0.98f}, 0.25f); }, kWhite);
     }},
    {"coin", 0,
     [](Painter& p) {
         p.fill([](Vec2 q) { return circle(q, {0.5f, 0.5f}, 0.44f); }, rgb(0xb07a12));
         p.fill([](Vec2 q) { return circle(q, {0.5f, 0.5f}, 0.37f); }, rgb(0xf2c230));
         p.fill([](Vec2 q) { return std::abs(circle(q, {0.5f, 0.5f}, 0.25f)) - 0.035f; }, rgb(0xc8921a));
         p.fill([](Vec2 q) { return circle(q, {0.38f, 0.64f}, 0.07f); }, rgb(0xfff2b0, 0.8f));
     }},
    {"gem", 0,
     [](Painter& p) {
         p.fill(
             [](Vec2 q) {
                 return polygon(q,
                                {{0.5f, 0.1f}, {0.88f, 0.6f}, {0.7f, 0.82f}, {0.3f, 0.82f}, {0.12f, 0.6f}});
             },
             rgb(0x149e74));
         p.fill(
             [](Vec2 q) {
                 return polygon(q, {{0.5f, 0.1f}, {0.66f, 0.6f}, {0.34f, 0.6f}});
             },
             rgb(0x3ee0a8));
         p.fill(
             [](Vec2 q) {
                 return polygon(q, {{0.34f, 0.6f}, {0.66f, 0.6f}, {0.58f, 0.78f}, {0.42f, 0.78f}});
             },
             rgb(0xa8ffe0));
     }},
    {"heart", 0,
     [](Painter& p) {
         auto heart = [](Vec2 q) {
             // The minimum of distances joins shapes: two round lobes and a four-cornered body,
             // filled in one pass so that no seam shows.
             float d = std::min(circle(q, {0.33f, 0.62f}, 0.2f), circle(q, {0.67f, 0.62f}, 0.2f));
             return std::min(d, polygon(q, {{0.5f, 0.1f}, {0.85f, 0.52f}, {0.5f, 0.62f}, {0.15f, 0.52f}}));
         };
         p.fill(heart, rgb(0xd8263a));
         p.fill([](Vec2 q) { return circle(q, {0.3f, 0.68f}, 0.06f); }, rgb(0xffb0b8, 0.8f));
     }},
    {"torch", 0,
     [](Painter& p) {
         p.fill([](Vec2 q) { return segment(q, {0.5f, 0.08f}, {0.5f, 0.52f}, 0.06f); }, rgb(0x7a4a22));
         p.fill([](Vec2 q) { return roundedBox(q, {0.38f, 0.5f}, {0.62f, 0.58f}, 0.02f); }, rgb(0x5a3418));
         p.fill(
             [](Vec2 q) {
                 return std::min(circle(q, {0.5f, 0.7f}, 0.15f),
                                 polygon(q, {{0.36f, 0.72f}, {0.64f, 0.72f}, {0.5f, 0.97f}}));
             },
             rgb(0xf07818));
         p.fill([](Vec2 q) { return circle(q, {0.5f, 0.69f}, 0.08f); }, rgb(0xffe070));
     }},
    {"lock", 0,
     [](Painter& p) {
         p.fill(
             [](Vec2 q) {
                 float shackle = std::abs(circle(q, {0.5f, 0.58f}, 0.18f)) - 0.055f;
                 // The maximum intersects shapes, keeping only the part of the ring above y =
                 // 0.56. The body painted next reaches 0.58 and covers the cut.
                 return std::max(shackle, 0.56f - q.y);
             },
             rgb(0x9aa0a8));
         p.fill([](Vec2 q) { return roundedBox(q, {0.22f, 0.1f}, {0.78f, 0.58f}, 0.07f); }, rgb(0xd0a030));
         p.fill(
             [](Vec2 q) {
                 return std::min(circle(q, {0.5f, 0.38f}, 0.07f),
                                 segment(q, {0.5f, 0.36f}, {0.5f, 0.22f}, 0.03f));
             },
             rgb(0x3a2a10));
     }},
    {"sword", 0,
     [](Painter& p) {
         p.fill([](Vec2 q) { return segment(q, {0.36f, 0.36f}, {0.86f, 0.86f}, 0.055f); }, rgb(0xd8dde4));
         p.fill([](Vec2 q) { return segment(q, {0.2f, 0.44f}, {0.44f, 0.2f}, 0.04f); }, rgb(0xc89a30));
         p.fill([](Vec2 q) { return segment(q, {0.16f, 0.16f}, {0.32f, 0.32f}, 0.04f); }, rgb(0x6a3c1c));
         p.fill([](Vec2 q) { return circle(q, {0.13f, 0.13f}, 0.055f); }, rgb(0xc89a30));
     }},
    {"axe", 0,
     [](Painter& p) {
         p.fill([](Vec2 q) { return segment(q, {0.3f, 0.08f}, {0.6f, 0.9f}, 0.045f); }, rgb(0x7a4a22));
         p.fill(
             [](Vec2 q) {
                 return polygon(
                     q, {{0.5f, 0.6f}, {0.86f, 0.46f}, {0.92f, 0.66f}, {0.86f, 0.88f}, {0.58f, 0.82f}});
             },
             rgb(0xb8c0c8));
         p.fill([](Vec2 q) { return segment(q, {0.88f, 0.48f}, {0.88f, 0.86f}, 0.025f); }, rgb(0xeef2f6));
     }},
    {"hammer", 0,
     [](Painter& p) {
         p.fill([](Vec2 q) { return segment(q, {0.5f, 0.08f}, {0.5f, 0.7f}, 0.05f); }, rgb(0x7a4a22));
         p.fill([](Vec2 q) { return roundedBox(q, {0.2f, 0.64f}, {0.8f, 0.9f}, 0.05f); }, rgb(0x8a9098));
         p.fill([](Vec2 q) { return roundedBox(q, {0.2f, 0.64f}, {0.3f, 0.9f}, 0.03f); }, rgb(0xb8c0c8));
     }},
    {"fist", 0,
     [](Painter& p) {
         const Rgba skin = rgb(0xe0a878), shade = rgb(0xb87c50);
         p.fill([](Vec2 q) { return roundedBox(q, {0.22f, 0.14f}, {0.78f, 0.66f}, 0.1f); }, skin);
         for (float x : {0.3f, 0.44f, 0.58f, 0.72f})
             p.fill([x](Vec2 q) { return circle(q, {x, 0.66f}, 0.085f); }, skin);
         // The creases run midway between the knuckles. At 0.008 * 96, about 0.77 pixels either
         // side, they are still wide enough to reach full coverage at their centre.
         for (float x : {0.37f, 0.51f, 0.65f})
             p.fill([x](Vec2 q) { return segment(q, {x, 0.5f}, {x, 0.72f}, 0.008f); }, shade);
         p.fill([](Vec2 q) { return segment(q, {0.2f, 0.46f}, {0.5f, 0.4f}, 0.07f); }, skin);
         p.fill([](Vec2 q) { return segment(q, {0.26f, 0.41f}, {0.48f, 0.37f}, 0.006f); }, shade);
     }},
};
}  // namespace

// The size is read from width_ and height_, which must stay declared before pixels_ to be
// initialised by then. Zero bytes leave unpainted pixels transparent.
SpriteSheet::SpriteSheet() : pixels_(static_cast<size_t>(width_ * height_) * 4, 0) {
    // A solid white block first: plain rectangles sample its middle.
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
            std::fill_n(
                &pixels_[(static_cast<size_t>(j) * static_cast<size_t>(width_) + static_cast<size_t>(i)) * 4],
                4, uint8_t{255});
    entries_.push_back({"solid", 0, 0, 8, 8, 0});
    int cell = 1;  // the solid block takes the first cell
    for (const Icon& icon : kIcons) {
        // Cells fill row by row: cell 9, the sword, starts at (902, 2) and cell 10, the axe, at
        // (2, 102).
        int x = (cell % 10) * kPitch + 2, y = (cell / 10) * kPitch + 2;
        Painter painter(pixels_, width_, x, y, kCell);
        icon.paint(painter);
        entries_.push_back({icon.name, x, y, kCell, kCell, icon.border});
        ++cell;
    }
}

// "weapon1" is looked up as "axe", while "weapon3" is left as it is and matches nothing. The
// pointer refers into entries_, which is filled only by the constructor.
const SpriteSheet::Entry* SpriteSheet::find(std::string_view name) const {
    static const char* const kWeapons[] = {"sword", "axe", "hammer"};
    if (name.size() == 7 && name.substr(0, 6) == "weapon" && name[6] >= '0' && name[6] <= '2')
        name = kWeapons[name[6] - '0'];
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

// Needs no sheet, so nothing is painted; the order matches entries().
std::vector<std::string> SpriteSheet::names() {
    std::vector<std::string> out{"solid"};
    for (const Icon& icon : kIcons) out.emplace_back(icon.name);
    return out;
}

}  // namespace platform
