// Draws a model mesh (ModelMesh) at its object's transform: a character is a few of these, one on each
// of its moving parts, so that the part's own turn carries its piece of the body. A material, when set,
// lends its translucency (the explorer's invisibility) and glow; a flash tints the whole piece for a
// moment (a blow landing).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/ModelMesh.h"
#include "platform/render/RenderWorld.h"

namespace platform {

class ModelRenderer : public ComponentOf<ModelRenderer> {
  public:
    ModelRenderer() = default;
    ModelRenderer(ModelMeshRef mesh, ModelMeshRef coarse = nullptr)
        : mesh(std::move(mesh)), coarse(std::move(coarse)) {}

    ModelMeshRef mesh;
    // Drawn instead when the model is small on the screen (RenderList::kModelFinePixels); none: `mesh`.
    ModelMeshRef coarse;
    MaterialRef material;
    // Where the mesh's origin sits in the object's space, and its stretch along the mesh's own axes.
    Vec3 offset{0};
    Vec3 scale{1};
    // Turned to face the camera wherever the object turns (a bar over a head): `offset` is then its
    // height over the object's position (y) and how far it sits along the camera's right (x) and
    // forward (z) axes.
    bool facesCamera = false;
    // Towards rgb by a (0: the model's own colours).
    Color flash{1, 1, 1, 0};
    // Alpha from the vertices (soft shadows): drawn blended over the opaque world, writing no depth.
    bool blended = false;
    // Kept in sight where the camera's focus (a `focus` model) stands in front of it: its shape shows
    // through in a flat colour.
    bool showThrough = false;
    bool focus = false;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class RenderWorld;
    RenderWorld::Slot renderSlot_;
};

}  // namespace platform
