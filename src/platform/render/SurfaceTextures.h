// Images painted over surfaces: small RGBA pictures made by the game in code, all of one size so that
// a renderer keeps them as the layers of one texture. A material names one by its id (Material::texture)
// and the picture is laid over its shapes in world space, box mapped: each face takes the two world
// axes across it, so a wall's courses and a floor's tiles line up from one box to the next.
//
// A texel holds how much of the material's colour shows there, halved: 128 is the colour itself, 255
// twice as bright, 0 black. One picture then serves as the material's grain while its main colour
// stays the colour the shape shows from afar.
//
// A capped picture (a material's negative textureRepeat) shows its top row alone on the faces that
// look up or down: a wall's picture carries the dark of its top there, so a wall needs no cap of its
// own.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct TextureImage {
    static constexpr int kSize = 128;  // texels along each side
    std::vector<uint8_t> rgba;         // kSize * kSize * 4 bytes, rows from v = 0 up
};

class SurfaceTextures {
  public:
    // The one set every renderer draws from.
    static SurfaceTextures& shared();

    // Keeps the picture and returns its id, from 1 up (0 is "no texture"). A picture of the wrong size
    // is refused with 0.
    int add(TextureImage image);
    const std::vector<TextureImage>& images() const { return images_; }
    // Grows with every picture added, so that a renderer uploads again only when it changed.
    uint32_t version() const { return static_cast<uint32_t>(images_.size()); }

  private:
    std::vector<TextureImage> images_;
};

}  // namespace platform
