// The model meshes of a frame (RenderList::models): chosen by sight and size, lit by the lights that
// reach them, the blended ones after the opaque ones far to near.
#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderWorld.h"

namespace platform {

namespace {
// How near to the camera's focus a model that shows through must stand to be shown.
constexpr float kShowThroughReach = 6.f;
}  // namespace

void RenderList::addModels(RenderWorld& world, const Sight& sight) {
    std::vector<Vec3> focus;
    for (ModelRenderer* r : world.models())
        if (r->focus && r->mesh) focus.push_back(r->object().position());
    std::vector<float> depths;
    // The camera's turn, for the models that face it.
    Mat4 facing = glm::inverse(view);
    facing[3] = Vec4(0, 0, 0, 1);
    for (ModelRenderer* r : world.models()) {
        if (!r->mesh) continue;
        Mat4 model = worldMatrix(r->object());
        if (r->facesCamera)
            model = glm::translate(glm::translate(Mat4(1), Vec3(model[3]) + Vec3(0, r->offset.y, 0)) * facing,
                                   Vec3(r->offset.x, 0, r->offset.z));
        else
            model = glm::translate(model, r->offset);
        model = glm::scale(model, r->scale);
        const float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        const Vec3 centre(model * Vec4(r->mesh->centre, 1));
        const float radius = r->mesh->radius * scale;
        bool visible = true;
        for (const auto& p : sight.planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) visible = false;
        if (!visible) {
            ++culledShapes;
            continue;
        }
        const float depth = glm::dot(centre - eye, sight.axis);
        const float pixels = depth > 1e-3f ? 2.f * radius * sight.focal / depth : kModelFinePixels;
        const ModelMesh* mesh = pixels < kModelFinePixels && r->coarse ? r->coarse.get() : r->mesh.get();
        const Material* m = r->material.get();
        const bool translucent = m && m->shading() == Material::Shading::Translucent;
        const float alpha = translucent ? std::clamp(m->mainColor.a * m->color.a, 0.f, 1.f) : 1.f;
        if (alpha <= 0) continue;
        bool through = false;
        if (r->showThrough && !r->blended)
            for (const Vec3& f : focus)
                if (glm::length(f - centre) < kShowThroughReach && glm::dot(f - eye, sight.axis) < depth)
                    through = true;
        models.push_back(
            {mesh, model, Vec4(r->flash.r, r->flash.g, r->flash.b, std::clamp(r->flash.a, 0.f, 1.f)), alpha,
             m ? m->emission : 0.f, r->blended || translucent, through, lightsReaching(centre, radius)});
        depths.push_back(depth);
        modelTriangles += mesh->triangleCount();
    }
    // Opaque first, then the blended far to near.
    std::vector<size_t> order(models.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (models[a].blended != models[b].blended) return !models[a].blended;
        return models[a].blended && depths[a] > depths[b];
    });
    std::vector<Model> sorted;
    sorted.reserve(models.size());
    for (size_t i : order) sorted.push_back(models[i]);
    models.swap(sorted);
}

}  // namespace platform
