// The built-in shapes face outwards at every level of detail (the renderer culls back faces, so an
// inward triangle is a hole in the world) and fit their unit box.
#include <gtest/gtest.h>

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
        }
        for (const auto& v : mesh.vertices) {
            EXPECT_LE(glm::length(glm::max(glm::abs(v.position) - Vec3(0.5f), Vec3(0))), 1e-5f)
                << shapeName(shape);
            EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
        }
    }
    if (shape == Shape::Sphere || shape == Shape::Capsule || shape == Shape::Cylinder) {
        EXPECT_GT(ShapeMesh::build(shape, 0).triangleCount(), ShapeMesh::build(shape, 2).triangleCount());
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeMeshTest, ::testing::Range(0, kShapeCount), [](const auto& info) {
    return std::string(shapeName(static_cast<Shape>(info.param)));
});

}  // namespace
