// The tomb's surface pictures, painted in code from a seed: dressed stone courses with a band of
// carved or painted glyphs for the walls, and floors of tiles, slabs or packed sand. The same recipe
// gives the same bytes on every machine (hashing only, no library random numbers), so a chapter looks
// the same everywhere and its pictures can be tested byte for byte.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/render/SurfaceTextures.h"

class ProceduralTextures {
  public:
    ProceduralTextures() = delete;

    // Colours are as shown (sRGB), 0..1.
    struct WallRecipe {
        uint32_t seed = 1;
        platform::Color stone;   // the blocks
        platform::Color joint;   // the mortar between them
        platform::Color band;    // the glyph band's ground
        platform::Color glyph;   // the glyphs: carved deeper or painted on
        platform::Color border;  // the stripes that frame the band
        int courses = 4;         // rows of blocks over the picture's height
        float grain = 0.18f;     // how strongly the stone is mottled
        bool paintedGlyphs = false;
    };
    enum class FloorPattern : uint8_t { Tiles, Checker, Slabs, Sand };
    struct FloorRecipe {
        uint32_t seed = 1;
        FloorPattern pattern = FloorPattern::Tiles;
        platform::Color stone;
        platform::Color second;  // the checker's other tiles, the sand's ripples
        platform::Color joint;
        int tiles = 2;  // along each side of the picture
        float grain = 0.15f;
    };

    // The pictures as a material uses them (see SurfaceTextures): each texel is the painted colour
    // divided by the picture's mean, halved; `mean` receives that mean colour, the material's colour.
    // The wall's top rows (kCapRows) are `top`, the colour of the wall seen from above.
    static platform::TextureImage wall(const WallRecipe& recipe, platform::Color top, platform::Color& mean);
    static platform::TextureImage floor(const FloorRecipe& recipe, platform::Color& mean);

    // Rows of the wall picture (from the bottom, of TextureImage::kSize) that the glyph band covers.
    static constexpr int kBandLow = 78, kBandHigh = 106;
    static constexpr int kCapRows = 2;
};
