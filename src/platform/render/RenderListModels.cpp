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
    // Where a sphere lands on the screen, in pixels from the centre, with its radius there.
    const float aspect = projection[0][0] != 0 ? projection[1][1] / projection[0][0] : 1.f;
    const float halfHeight = static_cast<float>(sight.height) * 0.5f;
    auto onScreen = [&](Vec3 centre, float radius) {
        const Vec4 clip = viewProjection * Vec4(centre, 1);
        const float depth = std::max(glm::dot(centre - eye, sight.axis), 1e-3f);
        const float w = std::max(clip.w, 1e-3f);
        return Vec3(clip.x / w * halfHeight * aspect, clip.y / w * halfHeight, radius * sight.focal / depth);
    };
    // The camera's focus (the explorer): its place in the world and on the screen, the body's sphere
    // grown to take in the head and the legs.
    struct Focus {
        Vec3 world, screen;
    };
    std::vector<Focus> focus;
    for (ModelRenderer* r : world.models())
        if (r->focus && r->mesh) {
            const Mat4 m = worldMatrix(r->object());
            const Vec3 c(m * Vec4(r->mesh->centre, 1));
            focus.push_back({c, onScreen(c, r->mesh->radius * 2.f)});
        }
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
        // Shown through the focus where it stands behind it, near it, and under it on the screen.
        bool through = false;
        if (r->showThrough && !r->blended)
            for (const Focus& f : focus) {
                if (glm::length(f.world - centre) >= kShowThroughReach ||
                    glm::dot(f.world - eye, sight.axis) >= depth)
                    continue;
                const Vec3 here = onScreen(centre, radius);
                if (glm::length(Vec2(here) - Vec2(f.screen)) < here.z + f.screen.z) through = true;
            }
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
