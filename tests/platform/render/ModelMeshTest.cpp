// The model builder: every part it makes is closed (each edge met by exactly one other triangle
// running the other way), turned outwards whatever its placement, with unit normals and indices in
// range; the soft disc faces up and fades to nothing at its rim.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/ModelMesh.h"
#include "support/ModelMeshChecks.h"

using namespace platform;

// Builds meshes through the model builder and checks the results for geometry that would show as
// holes or wrong shading. The first test crosses a table of part makers with three placements and
// two segment counts, and hands each mesh to a shared closedness check. The other two reuse one
// builder across several build calls, so they also rely on build handing over the finished mesh
// and leaving the builder empty for the next one.
TEST(ModelBuilder, EveryPieceIsClosedAndTurnedOutwardsWhereverItIsPlaced) {
    // A negative scale on one axis flips the winding of triangles, so the builder has to reverse
    // their index order under this placement or the part would turn inside out.
    const Mat4 mirrored = glm::scale(Mat4(1), Vec3(-1, 1, 1));
    const Mat4 turned =
        glm::rotate(glm::translate(Mat4(1), Vec3(1, 2, 3)), 0.7f, glm::normalize(Vec3(1, 1, 0)));
    const std::pair<std::string, std::function<void(ModelBuilder&)>> parts[] = {
        {"lathe pointed",
         [](ModelBuilder& b) {
             // The profile starts and ends at radius 0, so the surface closes itself in a point at
             // both ends. The next part ends at radii 0.2 and 0.25 and is closed only if flat caps
             // are added.
             b.lathe({{0, 0}, {0.3f, 0.2f}, {0.2f, 0.6f}, {0, 0.7f}});
         }},
        {"lathe flat ends",
         [](ModelBuilder& b) {
             b.lathe({{0.2f, 0}, {0.25f, 0.5f}}, Vec2(1.3f, 0.6f));
         }},
        {"ellipsoid", [](ModelBuilder& b) { b.ellipsoid(Vec3(0.1f), Vec3(0.1f, 0.3f, 0.2f)); }},
        {"bent tube",
         [](ModelBuilder& b) {
             b.tube({{0, 0, 0}, {0, -0.3f, 0.1f}, {0.2f, -0.5f, 0.3f}}, {0.06f, 0.05f, 0.02f});
         }},
        {"box", [](ModelBuilder& b) { b.box(Vec3(0, 1, 0), Vec3(0.2f, 0.4f, 0.1f)); }},
        {"rock", [](ModelBuilder& b) { b.rock(Vec3(0), Vec3(0.5f, 0.4f, 0.3f), 0.08f, 7); }},
    };
    for (const auto& [name, add] : parts)
        for (const Mat4& at : {Mat4(1), mirrored, turned})
            for (int segments : {12, 5}) {
                // A new builder for each combination keeps the placement and segment count of one
                // case from leaking into the next.
                ModelBuilder b(segments);
                b.place(at);
                add(b);
                const ModelMeshRef mesh = b.build();
                EXPECT_GT(mesh->triangleCount(), 0u) << name;
                EXPECT_TRUE(support::isClosedAndOutward(*mesh))
                    << name << " with " << segments << " segments";
            }
}

TEST(ModelBuilder, TheBoundsHoldEveryVertexAndEachMeshHasItsOwnId) {
    ModelBuilder b;
    b.ellipsoid(Vec3(0, 1, 0), Vec3(0.2f)).box(Vec3(0.5f, 0, 0), Vec3(0.1f));
    const ModelMeshRef one = b.build();
    for (const auto& v : one->vertices) EXPECT_LE(glm::length(v.position - one->centre), one->radius + 1e-5f);
    b.box(Vec3(0), Vec3(1));
    const ModelMeshRef two = b.build();
    EXPECT_NE(one->id, two->id);
    // A box has 6 faces of 2 triangles, so 12 in total; leftovers of the first mesh would raise
    // the count.
    EXPECT_EQ(two->triangleCount(), 12u);  // the builder starts afresh after each mesh
}

TEST(ModelBuilder, ColoursAreLinearAndTheSoftDiscFadesToItsRimFacingUp) {
    ModelBuilder b(16);
    b.paint(Color{0.5f, 1.f, 0.f, 1.f}, 0.25f).box(Vec3(0), Vec3(1));
    const ModelMeshRef box = b.build();
    // The painted 0.5 is stored as 0.5 * 0.5 = 0.25, so colours are squared on the way in. The
    // glow of 0.25 below is kept as given.
    EXPECT_FLOAT_EQ(box->vertices[0].color.x, 0.25f);
    EXPECT_FLOAT_EQ(box->vertices[0].glow, 0.25f);

    b.paint(Color{0, 0, 0, 1}).softDisc(0.5f, 0.6f);
    const ModelMeshRef disc = b.build();
    for (const auto& v : disc->vertices) {
        const float r = glm::length(Vec3(v.position.x, 0, v.position.z));
        if (r < 1e-4f) {
            EXPECT_FLOAT_EQ(v.color.w, 0.6f);
        }
        if (std::fabs(r - 0.5f) < 1e-4f) {
            EXPECT_FLOAT_EQ(v.color.w, 0.f);
        }
        EXPECT_EQ(v.normal, Vec3(0, 1, 0));
    }
    for (size_t t = 0; t < disc->indices.size(); t += 3) {
        const Vec3 a = disc->vertices[disc->indices[t]].position,
                   c = disc->vertices[disc->indices[t + 1]].position,
                   d = disc->vertices[disc->indices[t + 2]].position;
        // A positive y means the corners run counter-clockwise seen from above, which must agree
        // with the upward normals.
        EXPECT_GT(glm::cross(c - a, d - a).y, 0.f);
    }
}
