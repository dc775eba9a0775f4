// The built-in shapes face outwards at every level of detail (the renderer culls back faces, so an
// inward triangle is a hole in the world), have no triangle without area, and fit their unit box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/ShapeMesh.h"

using namespace platform;

namespace {

class ShapeMeshTest : public ::testing::TestWithParam<int> {};

TEST_P(ShapeMeshTest, EveryTriangleFacesAwayFromTheCentreAndTheShapeFitsItsBox) {
    const auto shape = static_cast<Shape>(GetParam());
    for (int detail = 0; detail < ShapeMesh::kDetailLevels; ++detail) {
        ShapeMesh mesh = ShapeMesh::build(shape, detail);
        ASSERT_FALSE(mesh.indices.empty());
        // A capsule is judged stretched, as it is drawn.
        auto at = [](const ShapeMesh::Vertex& v) { return v.position + Vec3(0, v.side * 0.5f, 0); };
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            Vec3 a = at(mesh.vertices[mesh.indices[i]]), b = at(mesh.vertices[mesh.indices[i + 1]]),
                 c = at(mesh.vertices[mesh.indices[i + 2]]);
            Vec3 n = glm::cross(b - a, c - a);
            Vec3 centroid = (a + b + c) / 3.f;
            // The disc's two faces lie in the centre plane: each faces the side of its normal.
            Vec3 out = shape == Shape::Disc ? mesh.vertices[mesh.indices[i]].normal : centroid;
            EXPECT_GT(glm::dot(n, out), 0.f)
                << shapeName(shape) << " detail " << detail << " triangle " << i / 3;
            // A triangle with no area shows nothing and still costs the rasteriser its setup.
            EXPECT_GT(glm::length(n), 1e-6f)
                << shapeName(shape) << " detail " << detail << " triangle " << i / 3;
        }
        for (const auto& v : mesh.vertices) {
            EXPECT_LE(glm::length(glm::max(glm::abs(v.position) - Vec3(0.5f), Vec3(0))), 1e-5f)
                << shapeName(shape);
            EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
        }
    }
    // A renderer takes the normal per triangle for these: a bent normal there would light it wrongly.
    if (ShapeMesh::hasFlatFaces(shape)) {
        for (int detail = 0; detail < ShapeMesh::kDetailLevels; ++detail) {
            const ShapeMesh mesh = ShapeMesh::build(shape, detail);
            for (size_t i = 0; i < mesh.indices.size(); i += 3) {
                const Vec3 n = mesh.vertices[mesh.indices[i]].normal;
                EXPECT_LT(glm::length(mesh.vertices[mesh.indices[i + 1]].normal - n), 1e-6f)
                    << shapeName(shape);
                EXPECT_LT(glm::length(mesh.vertices[mesh.indices[i + 2]].normal - n), 1e-6f)
                    << shapeName(shape);
            }
        }
    }
    if (shape == Shape::Sphere || shape == Shape::Capsule || shape == Shape::Cylinder) {
        EXPECT_GT(ShapeMesh::build(shape, 0).triangleCount(), ShapeMesh::build(shape, 2).triangleCount());
    }
}

// The flat round faces (cylinder ends, the cone's base, both faces of the disc) cover their whole
// polygon once: no gap in the face and no triangle drawn twice over another.
TEST(ShapeMeshCaps, EachFlatRoundFaceCoversItsPolygonExactlyOnce) {
    const struct {
        Shape shape;
        float y;
        Vec3 normal;
    } faces[] = {{Shape::Cylinder, 0.5f, kUp},
                 {Shape::Cylinder, -0.5f, -kUp},
                 {Shape::Cone, -0.5f, -kUp},
                 {Shape::Disc, 0.f, kUp},
                 {Shape::Disc, 0.f, -kUp}};
    for (const auto& face : faces)
        for (int detail = 0; detail < ShapeMesh::kDetailLevels; ++detail) {
            const ShapeMesh mesh = ShapeMesh::build(face.shape, detail);
            auto onFace = [&](const ShapeMesh::Vertex& v) {
                return glm::length(v.normal - face.normal) < 1e-5f && std::abs(v.position.y - face.y) < 1e-5f;
            };
            std::vector<Vec3> corners;  // of the polygon, each once
            for (const auto& v : mesh.vertices)
                if (onFace(v) && std::abs(glm::length(Vec3(v.position.x, 0, v.position.z)) - 0.5f) < 1e-5f &&
                    std::none_of(corners.begin(), corners.end(),
                                 [&](Vec3 c) { return glm::length(c - v.position) < 1e-5f; }))
                    corners.push_back(v.position);
            const int rim = static_cast<int>(corners.size());
            float area = 0;
            for (size_t i = 0; i < mesh.indices.size(); i += 3) {
                const auto &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                           &c = mesh.vertices[mesh.indices[i + 2]];
                if (onFace(a) && onFace(b) && onFace(c))
                    area += 0.5f * glm::length(glm::cross(b.position - a.position, c.position - a.position));
            }
            ASSERT_GE(rim, 3) << shapeName(face.shape) << " detail " << detail;
            const float polygon =
                0.5f * static_cast<float>(rim) * 0.25f * std::sin(2 * 3.14159265f / static_cast<float>(rim));
            EXPECT_NEAR(area, polygon, 1e-4f) << shapeName(face.shape) << " detail " << detail;
        }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeMeshTest, ::testing::Range(0, kShapeCount), [](const auto& info) {
    return std::string(shapeName(static_cast<Shape>(info.param)));
});

}  // namespace
