// Draws a simple shape with a material at its object's transform. The world of the game is built from
// these: walls and floors are boxes, characters are compositions of shapes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/RenderWorld.h"

namespace platform {

enum class Shape : uint8_t { Box, Sphere, Capsule, Cylinder, Disc, Octahedron, Cone };
inline constexpr int kShapeCount = 7;

std::string_view shapeName(Shape shape);
std::optional<Shape> shapeFromName(std::string_view name);

class MeshRenderer : public ComponentOf<MeshRenderer> {
  public:
    MeshRenderer() = default;
    MeshRenderer(Shape shape, Vec3 size, MaterialRef material)
        : shape(shape), size(size), material(std::move(material)) {}

    // Extents in the object's local space, before its scale. Box and octahedron: full extents. Sphere:
    // diameters (an ellipsoid). Cylinder and cone: x and z diameters, y height (the cone's apex up).
    // Disc: x and z diameters, lying in the xz plane facing +y. Capsule: x and z diameters, y the total
    // height; its caps stay round.
    Shape shape = Shape::Box;
    Vec3 size{1, 1, 1};
    // Centre of the shape in the object's local space.
    Vec3 offset{0, 0, 0};
    MaterialRef material;

    // Local-to-world matrix of the shape (object transform, offset and size; a capsule's size enters
    // through capsuleStretch). `objectToWorld` is the object's own matrix.
    Mat4 shapeMatrix(const Mat4& objectToWorld) const;
    // For a capsule: how far each cap moves from the centre, in units of the diameter.
    float capsuleStretch() const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class RenderWorld;
    RenderWorld::Slot renderSlot_;
};

}  // namespace platform
