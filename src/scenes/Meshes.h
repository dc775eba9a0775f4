// Gives objects their drawn shapes by palette name: the builders reach the render side only through
// here, so a model reads as a list of forms and colours.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace platform {
class Object;
}

// The drawable shapes, in the render side's order.
enum class Form : uint8_t { Box, Sphere, Capsule, Cylinder, Disc, Octahedron, Cone };

class Meshes {
  public:
    Meshes() = delete;
    // A shape renderer on `object` with the palette's material `material`, centred at `offset`.
    static void add(platform::Object& object, Form form, platform::Vec3 size, std::string_view material,
                    platform::Vec3 offset = platform::Vec3(0));
    // The same with a material of its own (a chapter's stone, LevelDressing's props).
    static void add(platform::Object& object, Form form, platform::Vec3 size, platform::MaterialRef material,
                    platform::Vec3 offset = platform::Vec3(0));
    // How many shapes and model pieces an object and its descendants draw (tests, tools).
    static size_t countIn(const platform::Object& object);
};
