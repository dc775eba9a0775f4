// The interface's built-in sprites, painted in code at start-up into one RGBA sheet: solid, rounded
// panel, circle, ring, and the game's icons (coin, gem, heart, torch, lock, sword, axe, hammer, fist).
// An image's colour multiplies the sprite's own, so white sprites take any colour. No graphics API:
// a renderer uploads the pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SpriteSheet {
  public:
    struct Entry {
        std::string name;
        int x = 0, y = 0, width = 0, height = 0;  // pixels in the sheet, y from the top row
        int border = 0;  // nine-slice margin in sheet pixels: corners keep their size when stretched
    };

    // Paints every built-in sprite.
    SpriteSheet();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }  // RGBA, rows from the top
    const std::vector<Entry>& entries() const { return entries_; }
    // The entry named `name`, or nullptr. Also takes "weapon0".."weapon2" for the three weapons.
    const Entry* find(std::string_view name) const;
    // Names of every sprite, for documentation and tests.
    static std::vector<std::string> names();

  private:
    int width_ = 1024;
    int height_ = 256;
    std::vector<uint8_t> pixels_;
    std::vector<Entry> entries_;
};

}  // namespace platform
