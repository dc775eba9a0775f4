/*
 * Fades walls that block the line from this object to the followed one, and restores them when the
 * line clears. The walls and their world bounds are gathered once per followed object; after that
 * each late update tests the stored boxes and steps each wall's alpha towards its goal. A wall's
 * surfaces share that alpha but each has its own faded material, while the level's shared material
 * is only swapped out and back, never edited.
 */
#include "presentation/SeeThroughWalls.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "state/GameTags.h"

using platform::Object;
using platform::Vec3;

namespace {

// The explorer's feet and head: a wall that hides either is in the way.
constexpr float kLowSight = 0.3f;
constexpr float kHighSight = 1.6f;

// Whether the segment from `from` to `to` passes through the box (slab test).
bool segmentMeetsBox(Vec3 from, Vec3 to, Vec3 min, Vec3 max) {
    const Vec3 d = to - from;
    // The range starts as the segment itself, 0 to 1, and each axis narrows it. Going from x = 0
    // to 10, a box spanning 4 to 6 gives 0.4 to 0.6; one spanning 12 to 14 gives an entry of 1.2,
    // past the end, so it is missed.
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        // A segment nearly parallel to this pair of faces would divide by almost zero; it can only
        // meet the box if it already lies between them.
        if (std::abs(d[axis]) < 1e-6f) {
            if (from[axis] < min[axis] || from[axis] > max[axis]) return false;
            continue;
        }
        float t0 = (min[axis] - from[axis]) / d[axis];
        float t1 = (max[axis] - from[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

SeeThroughWalls::SeeThroughWalls() {
    setTicks(platform::tick::kLateUpdate);
}

void SeeThroughWalls::visitRefs(platform::RefVisitor& visitor) {
    visitor(target);
    visitor(collectedFor_);
    for (Wall& wall : walls_) {
        visitor(wall.object);
        for (Surface& surface : wall.surfaces) visitor(surface.renderer);
    }
}

void SeeThroughWalls::collectWalls() {
    walls_.clear();
    std::vector<platform::MeshRenderer*> renderers;
    for (Object* o : engine().findAllTagged(tags::Wall)) {
        renderers.clear();
        o->getComponentsInChildren(renderers);
        Wall wall;
        wall.object = o;
        // The bounds start inside out so that the first corner replaces both.
        wall.min = Vec3(1e30f);
        wall.max = Vec3(-1e30f);
        for (platform::MeshRenderer* renderer : renderers) {
            if (!renderer->material) continue;
            // The shape's world bounds from its eight corners (exact for the level's unturned walls).
            const platform::Mat4 m = renderer->shapeMatrix(renderer->object().localToWorld());
            for (int corner = 0; corner < 8; ++corner) {
                // Each bit of the index picks a side on one axis: corner 5 is binary 101, giving x
                // = 0.5, y = -0.5, z = 0.5.
                const platform::Vec4 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                           (corner & 4) ? 0.5f : -0.5f, 1.f);
                const Vec3 p(m * local);
                wall.min = glm::min(wall.min, p);
                wall.max = glm::max(wall.max, p);
            }
            wall.surfaces.push_back({renderer, renderer->material, nullptr});
        }
        // Without a surface the bounds are still inside out and there is nothing to fade, so the
        // object is left out.
        if (!wall.surfaces.empty()) walls_.push_back(std::move(wall));
    }
}

bool SeeThroughWalls::hides(const Wall& wall, Vec3 from, Vec3 to) const {
    const Vec3 low = to + Vec3(0, kLowSight, 0);
    const Vec3 high = to + Vec3(0, kHighSight, 0);
    return segmentMeetsBox(from, low, wall.min, wall.max) || segmentMeetsBox(from, high, wall.min, wall.max);
}

void SeeThroughWalls::lateUpdate() {
    if (!target)
        if (Object* player = engine().find("Player")) target = player;
    Object* followed = target.get();
    if (!followed) return;
    // A different followed object, such as a newly made player, triggers a fresh collection;
    // otherwise the costly search is not repeated.
    if (collectedFor_.get() != followed) {
        collectWalls();
        collectedFor_ = followed;
    }

    const Vec3 eye = object().position();
    const Vec3 at = followed->position();
    // At a speed of 5 and a frame of 0.02 s the step is 0.1, so fading from 1 to 0.25 takes eight
    // frames.
    const float step = fadeSpeed * engine().time().frameSeconds();
    for (Wall& wall : walls_) {
        if (!wall.object) continue;
        const float wanted = hides(wall, eye, at) ? fadedAlpha : 1.f;
        // Exact comparison works because the clamp below lands on the wanted value itself, so
        // settled walls cost nothing more.
        if (wall.alpha == wanted) continue;
        wall.alpha =
            wanted < wall.alpha ? std::max(wanted, wall.alpha - step) : std::min(wanted, wall.alpha + step);
        for (Surface& surface : wall.surfaces) {
            platform::MeshRenderer* renderer = surface.renderer.get();
            if (!renderer) continue;
            if (wall.alpha >= 1.f) {
                renderer->material = surface.plain;
                continue;
            }
            // Made once and kept for later fades. Being separate from the plain material, its
            // alpha does not touch other walls sharing that one.
            if (!surface.faded)
                surface.faded = platform::Material::create(surface.plain->mainColor,
                                                           platform::Material::kTransparentVertexColor);
            surface.faded->color.a = wall.alpha;
            renderer->material = surface.faded;
        }
    }
}

float SeeThroughWalls::alphaOf(const Object& wall) const {
    for (const Wall& w : walls_)
        if (w.object.get() == &wall) return w.alpha;
    // An object that was not collected counts as fully opaque.
    return 1.f;
}
