// Triangle meshes of the built-in shapes, in a unit box centred on the origin, for any renderer to
// upload, at a few levels of detail. Vertices are position, normal and a capsule "side" (+1 top half, -1
// bottom half, 0 others): the capsule's halves are moved apart by the renderer so that its caps stay round at
// any height.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

struct ShapeMesh {
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        float side;
    };
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;  // triangles; each one's (b - a) x (c - a) points out of the shape

    // Detail 0 is the finest; each level has fewer segments around the round shapes, for shapes that
    // cover fewer pixels (boxes and octahedra are the same at every level).
    static constexpr int kDetailLevels = 3;
    static ShapeMesh build(Shape shape, int detail = 0);
    // Whether every triangle of the shape's meshes lies in a flat face: its three vertices have the
    // same normal, so a renderer may take the normal per triangle instead of across it.
    static constexpr bool hasFlatFaces(Shape shape) {
        return shape == Shape::Box || shape == Shape::Octahedron || shape == Shape::Disc;
    }
    size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace platform
