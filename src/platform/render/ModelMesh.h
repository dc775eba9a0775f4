// Triangle meshes with vertex colours for models that are more than a few shapes (the characters), and
// the builder that makes them from code: lathes (a profile turned about an axis), tubes swept along a
// path, ellipsoids, boxes, each placed by a matrix, coloured per vertex and closed. A mesh is built
// once, shared by every copy of its model, and uploaded once by a renderer (ModelMesh::id).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct ModelMesh {
    struct Vertex {
        Vec3 position;
        Vec3 normal;
        Vec4 color;  // linear RGB and alpha
        float glow;  // light of its own, as a fraction of the colour (eyes, embers)
    };
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;  // triangles; each one's (b - a) x (c - a) points out of the mesh
    Vec3 centre{0};                 // of the bounding sphere, in the mesh's space
    float radius = 0;
    uint32_t id = 0;  // unique for the process, so a renderer uploads each mesh once

    size_t triangleCount() const { return indices.size() / 3; }
};
using ModelMeshRef = std::shared_ptr<const ModelMesh>;

class ModelBuilder {
  public:
    // `segments`: the steps around every round part; fewer make a coarser mesh of the same model.
    explicit ModelBuilder(int segments = 12) : segments_(segments < 3 ? 3 : segments) {}

    int segments() const { return segments_; }
    // Colour (as shown, not linear) and glow of the parts added next.
    ModelBuilder& paint(Color color, float glow = 0);
    // Placement of the parts added next in the mesh's space (the identity by default).
    ModelBuilder& place(const Mat4& m);
    ModelBuilder& at(Vec3 position) { return place(glm::translate(Mat4(1), position)); }
    const Mat4& placement() const { return place_; }

    // A profile of (radius, height) pairs from bottom to top turned about the y axis, squeezed by
    // `squeeze` in x and z; ends of radius zero close in a point, others in a flat cap. Each ring may
    // take a colour of its own (`colors` empty: the paint).
    struct Ring {
        float radius, y;
    };
    ModelBuilder& lathe(const std::vector<Ring>& profile, Vec2 squeeze = Vec2(1),
                        const std::vector<Color>& colors = {});
    // An ellipsoid of the given radii centred at `centre`.
    ModelBuilder& ellipsoid(Vec3 centre, Vec3 radii);
    // A round tube through `points` with a radius at each, its ends closed by round caps.
    ModelBuilder& tube(const std::vector<Vec3>& points, const std::vector<float>& radii);
    // A box of `size` centred at `centre`, its faces flat.
    ModelBuilder& box(Vec3 centre, Vec3 size);
    // A box whose corners are each moved by up to `jitter` of its size (stone, chunks), the same for
    // the same `seed`.
    ModelBuilder& rock(Vec3 centre, Vec3 size, float jitter, uint32_t seed);
    // A flat disc facing +y whose alpha fades from `alpha` at the centre to nothing at the rim (a soft
    // shadow); not closed.
    ModelBuilder& softDisc(float radius, float alpha);

    ModelMeshRef build();
    size_t triangleCount() const { return mesh_.indices.size() / 3; }

  private:
    uint32_t vertex(Vec3 p, Color c);
    void triangle(uint32_t a, uint32_t b, uint32_t c);
    // Rings of `n` vertices each (from `start[i]` on) joined side by side, the first closed in the
    // point `low` and the last in `high`.
    void stitch(const std::vector<uint32_t>& start, int n, uint32_t low, uint32_t high);
    // Smooth normals for the vertices from `firstVertex` on, from the faces from `firstIndex` on; the
    // faces are turned outwards first when the part encloses a negative volume (a mirrored placement).
    void finishPiece(size_t firstVertex, size_t firstIndex);

    // Steps round a part `size` across: fewer for small ones (an eye takes fewer than a head).
    int segmentsFor(float size) const;

    int segments_;
    Color color_{1, 1, 1, 1};
    float glow_ = 0;
    Mat4 place_{1};
    ModelMesh mesh_;
};

}  // namespace platform
