// Model meshes in the frame list: kept in sight and culled out of it, the coarse mesh when small on the
// screen, the blended ones after the opaque far to near, a translucent material lending its alpha,
// camera-facing ones turned to the camera, and the ones that show through marked only where a focus
// stands in front of them.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/RenderList.h"

using namespace platform;

namespace {

ModelMeshRef cube(float size) {
    ModelBuilder b(6);
    b.box(Vec3(0), Vec3(size));
    return b.build();
}

struct ModelsInTheList : ::testing::Test {
    Engine engine;
    RenderList list;
    ModelMeshRef fine = cube(1), coarse = cube(1);

    ModelsInTheList() {
        Object& cam = engine.createObject("Main Camera");
        cam.setTag(platform::kMainCameraTag);
        cam.addComponent<Camera>();  // at the origin, looking along +z
    }
    ModelRenderer& model(Vec3 at) {
        Object& o = engine.createObject("Model");
        o.setPosition(at);
        return o.addComponent<ModelRenderer>(fine, coarse);
    }
    void build() { list.build(engine, 640, 360); }
    const RenderList::Model* find(const ModelMesh* mesh) const {
        for (const auto& m : list.models)
            if (m.mesh == mesh) return &m;
        return nullptr;
    }
};

}  // namespace

TEST_F(ModelsInTheList, InSightAtItsTransformCulledOutOfItCoarseWhenSmall) {
    model(Vec3(0, 0, 2.5f));
    model(Vec3(0, 0, -5));   // behind the camera
    model(Vec3(0, 0, 300));  // a few pixels across
    build();
    ASSERT_EQ(list.models.size(), 2u);
    EXPECT_EQ(list.models[0].mesh, fine.get());
    EXPECT_EQ(Vec3(list.models[0].world[3]), Vec3(0, 0, 2.5f));
    EXPECT_EQ(list.models[1].mesh, coarse.get());
    EXPECT_EQ(list.modelTriangles, 24u);
    EXPECT_GE(list.culledShapes, 1u);
}

TEST_F(ModelsInTheList, BlendedOnesComeAfterTheOpaqueFarToNearAndTakeTheMaterialsAlpha) {
    ModelRenderer& nearShadow = model(Vec3(0, 0, 4));
    nearShadow.blended = true;
    nearShadow.mesh = cube(0.5f);
    nearShadow.coarse = nullptr;
    ModelRenderer& farShadow = model(Vec3(0, 0, 9));
    farShadow.blended = true;
    farShadow.mesh = cube(0.6f);
    farShadow.coarse = nullptr;
    ModelRenderer& ghost = model(Vec3(1, 0, 6));
    ghost.mesh = cube(0.7f);
    ghost.coarse = nullptr;
    ghost.material = Material::create({1, 1, 1, 1}, Material::kTransparentVertexColor);
    ghost.material->color.a = 0.4f;
    ModelRenderer& solid = model(Vec3(-1, 0, 12));
    solid.coarse = nullptr;
    build();
    ASSERT_EQ(list.models.size(), 4u);
    EXPECT_EQ(list.models[0].mesh, solid.mesh.get());
    EXPECT_FALSE(list.models[0].blended);
    EXPECT_EQ(list.models[1].mesh, farShadow.mesh.get());
    EXPECT_EQ(list.models[2].mesh, ghost.mesh.get());
    EXPECT_FLOAT_EQ(list.models[2].alpha, 0.4f);
    EXPECT_TRUE(list.models[2].blended);
    EXPECT_EQ(list.models[3].mesh, nearShadow.mesh.get());

    ghost.material->color.a = 0;  // fully invisible: not drawn at all
    build();
    EXPECT_EQ(find(ghost.mesh.get()), nullptr);
}

TEST_F(ModelsInTheList, ABarFacesTheCameraAndAHiddenEnemyIsMarkedOnlyBehindTheFocus) {
    engine.mainCamera()->object().setRotation(eulerDegrees(6, 4, 0));
    ModelRenderer& bar = model(Vec3(0, 0, 6));
    bar.mesh = cube(0.3f);
    bar.coarse = nullptr;
    bar.facesCamera = true;
    bar.offset = Vec3(0, 0.5f, 0);
    bar.object().setRotation(eulerDegrees(0, 90, 0));  // the enemy's turn does not turn its bar

    ModelRenderer& explorer = model(Vec3(0, 0, 8));
    explorer.focus = true;
    ModelRenderer& behind = model(Vec3(0.5f, 0, 10));
    behind.showThrough = true;
    behind.mesh = cube(0.9f);
    behind.coarse = nullptr;
    ModelRenderer& inFront = model(Vec3(0.5f, 0, 6.5f));
    inFront.showThrough = true;
    inFront.mesh = cube(0.8f);
    inFront.coarse = nullptr;
    ModelRenderer& aside = model(Vec3(4, 0, 10));  // behind and near, but clear of it on the screen
    aside.showThrough = true;
    aside.mesh = cube(0.85f);
    aside.coarse = nullptr;
    build();

    const RenderList::Model* b = find(bar.mesh.get());
    ASSERT_NE(b, nullptr);
    const Mat4 camera = engine.mainCamera()->object().localToWorld();
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(glm::length(Vec3(b->world[axis]) - Vec3(camera[axis])), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(Vec3(b->world[3]) - Vec3(0, 0.5f, 6)), 0.f, 1e-5f);
    ASSERT_NE(find(behind.mesh.get()), nullptr);
    EXPECT_TRUE(find(behind.mesh.get())->showThrough);
    EXPECT_FALSE(find(inFront.mesh.get())->showThrough);
    ASSERT_NE(find(aside.mesh.get()), nullptr);
    EXPECT_FALSE(find(aside.mesh.get())->showThrough);
}
