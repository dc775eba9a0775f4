#include "platform/render/ShapeMesh.h"

#include <cmath>

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;
// Segments around the vertical axis and rings from pole to pole, per level of detail.
constexpr int kSegmentsAt[3] = {16, 12, 6};
constexpr int kRingsAt[3] = {10, 6, 4};

struct Builder {
    ShapeMesh mesh;
    int segments = 16;
    int rings = 10;

    uint16_t vertex(Vec3 p, Vec3 n, float side = 0) {
        mesh.vertices.push_back({p, n, side});
        return static_cast<uint16_t>(mesh.vertices.size() - 1);
    }
    // Adds a triangle, turned so that it faces the way its vertex normals point.
    void triangle(uint16_t a, uint16_t b, uint16_t c) {
        const auto& va = mesh.vertices[a];
        const auto& vb = mesh.vertices[b];
        const auto& vc = mesh.vertices[c];
        // Judged with the capsule's halves pulled apart, where its straight band has an area.
        auto at = [](const ShapeMesh::Vertex& v) { return v.position + Vec3(0, v.side * 0.5f, 0); };
        Vec3 face = glm::cross(at(vb) - at(va), at(vc) - at(va));
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
        if (glm::length(face) < 1e-9f) return;  // the pole rows of a sphere
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    void box() {
        for (int axis = 0; axis < 3; ++axis) {
            for (int sign = -1; sign <= 1; sign += 2) {
                Vec3 n(0);
                n[axis] = static_cast<float>(sign);
                Vec3 u(0), v(0);
                u[(axis + 1) % 3] = 0.5f;
                v[(axis + 2) % 3] = 0.5f;
                Vec3 c = n * 0.5f;
                quad(vertex(c - u - v, n), vertex(c + u - v, n), vertex(c + u + v, n), vertex(c - u + v, n));
            }
        }
    }

    // Rings of a sphere of radius 0.5 from the north pole down; a capsule repeats its equator so the
    // band between the two copies becomes the straight part.
    void sphere(bool capsule) {
        std::vector<std::vector<uint16_t>> rows;
        auto ring = [&](float polar, float side, bool pole) {
            // The poles exactly on the axis, so that the triangles that meet there with no area are
            // left out (a sine of pi in floats is not quite 0).
            const float across = pole ? 0.f : std::sin(polar);
            const float along = pole ? (polar < 1 ? 1.f : -1.f) : std::cos(polar);
            // A pole is one vertex, and the seam's last vertex is its first: the same position and
            // normal, shaded once.
            std::vector<uint16_t> row;
            for (int s = 0; s < segments; ++s) {
                if (pole && s > 0) {
                    row.push_back(row.front());
                    continue;
                }
                float az = 2 * kPi * static_cast<float>(s) / segments;
                Vec3 n(across * std::cos(az), along, across * std::sin(az));
                row.push_back(vertex(n * 0.5f, n, side));
            }
            row.push_back(row.front());
            rows.push_back(std::move(row));
        };
        for (int r = 0; r <= rings; ++r) {
            float polar = kPi * static_cast<float>(r) / rings;
            float side = capsule ? (r < rings / 2 ? 1.f : r > rings / 2 ? -1.f : 0.f) : 0.f;
            if (capsule && r == rings / 2) {
                ring(polar, 1.f, false);
                ring(polar, -1.f, false);
            } else {
                ring(polar, side, r == 0 || r == rings);
            }
        }
        for (size_t r = 0; r + 1 < rows.size(); ++r)
            for (int s = 0; s < segments; ++s)
                quad(rows[r][s], rows[r][s + 1], rows[r + 1][s + 1], rows[r + 1][s]);
    }

    // A flat round face: a fan from one rim vertex, two triangles fewer than a fan from the centre
    // for the same pixels (the rasteriser pays for each triangle, however small).
    void cap(float y, Vec3 n) {
        std::vector<uint16_t> rim;
        for (int s = 0; s < segments; ++s) {
            float az = 2 * kPi * static_cast<float>(s) / segments;
            rim.push_back(vertex(Vec3(0.5f * std::cos(az), y, 0.5f * std::sin(az)), n));
        }
        for (int s = 1; s + 1 < segments; ++s) triangle(rim[0], rim[s], rim[s + 1]);
    }

    void cylinder() {
        std::vector<uint16_t> top, bottom;
        for (int s = 0; s <= segments; ++s) {
            float az = 2 * kPi * static_cast<float>(s) / segments;
            Vec3 n(std::cos(az), 0, std::sin(az));
            top.push_back(vertex(Vec3(n.x * 0.5f, 0.5f, n.z * 0.5f), n));
            bottom.push_back(vertex(Vec3(n.x * 0.5f, -0.5f, n.z * 0.5f), n));
        }
        for (int s = 0; s < segments; ++s) quad(top[s], top[s + 1], bottom[s + 1], bottom[s]);
        cap(0.5f, kUp);
        cap(-0.5f, -kUp);
    }

    void cone() {
        // Side normals lean up by the slope: height 1, radius 0.5.
        const float ny = 0.5f / std::sqrt(1.25f), nr = 1.f / std::sqrt(1.25f);
        for (int s = 0; s < segments; ++s) {
            float a0 = 2 * kPi * static_cast<float>(s) / segments;
            float a1 = 2 * kPi * static_cast<float>(s + 1) / segments;
            float am = 0.5f * (a0 + a1);
            Vec3 n0(nr * std::cos(a0), ny, nr * std::sin(a0));
            Vec3 n1(nr * std::cos(a1), ny, nr * std::sin(a1));
            Vec3 nm(nr * std::cos(am), ny, nr * std::sin(am));
            triangle(vertex(Vec3(0, 0.5f, 0), nm),
                     vertex(Vec3(0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)), n0),
                     vertex(Vec3(0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)), n1));
        }
        cap(-0.5f, -kUp);
    }

    void disc() {
        // Two-sided, so it reads from below as well (a shadow blob, a coin seen edge-on).
        cap(0, kUp);
        cap(0, -kUp);
    }

    void octahedron() {
        const Vec3 tips[6] = {{0.5f, 0, 0},  {-0.5f, 0, 0}, {0, 0.5f, 0},
                              {0, -0.5f, 0}, {0, 0, 0.5f},  {0, 0, -0.5f}};
        for (int x = 0; x < 2; ++x)
            for (int y = 2; y < 4; ++y)
                for (int z = 4; z < 6; ++z) {
                    Vec3 n = glm::normalize(tips[x] + tips[y] + tips[z]);
                    triangle(vertex(tips[x], n), vertex(tips[y], n), vertex(tips[z], n));
                }
    }
};
}  // namespace

ShapeMesh ShapeMesh::build(Shape shape, int detail) {
    Builder b;
    detail = detail < 0 ? 0 : detail >= kDetailLevels ? kDetailLevels - 1 : detail;
    b.segments = kSegmentsAt[detail];
    b.rings = kRingsAt[detail];
    switch (shape) {
        case Shape::Box:
            b.box();
            break;
        case Shape::Sphere:
            b.sphere(false);
            break;
        case Shape::Capsule:
            b.sphere(true);
            break;
        case Shape::Cylinder:
            b.cylinder();
            break;
        case Shape::Disc:
            b.disc();
            break;
        case Shape::Octahedron:
            b.octahedron();
            break;
        case Shape::Cone:
            b.cone();
            break;
    }
    return std::move(b.mesh);
}

}  // namespace platform
