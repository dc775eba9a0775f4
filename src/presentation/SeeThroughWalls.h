// Keeps the explorer in sight under the level's fixed follow camera: a wall that stands between the
// camera and the explorer fades to a faint see-through version of itself, and comes back once the
// view is clear. It sits on the camera and runs after the follow has placed it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace platform {
class MeshRenderer;
}

class SeeThroughWalls : public platform::ComponentOf<SeeThroughWalls> {
  public:
    platform::ObjectRef target;  // found by the name "Player" while empty
    float fadedAlpha = 0.25f;    // how much of a wall in the way still shows
    float fadeSpeed = 5.f;       // alpha per second, both ways

    SeeThroughWalls();
    void lateUpdate() override;

    // The alpha a wall is drawn with now: 1 when it is its plain self (tests, tools).
    float alphaOf(const platform::Object& wall) const;

    void visitRefs(platform::RefVisitor& visitor) override;

  private:
    struct Surface {
        platform::Ref<platform::MeshRenderer> renderer;
        platform::MaterialRef plain;  // the level's shared material
        platform::MaterialRef faded;  // this surface's own see-through copy, made when first needed
    };
    struct Wall {
        platform::ObjectRef object;
        std::vector<Surface> surfaces;  // every shape of the wall (its face and its cap) fades as one
        platform::Vec3 min{0}, max{0};
        float alpha = 1;
    };
    // The level's walls (tagged "Wall"), with their bounds in world space: walls do not move.
    void collectWalls();
    bool hides(const Wall& wall, platform::Vec3 from, platform::Vec3 to) const;

    std::vector<Wall> walls_;
    platform::ObjectRef collectedFor_;
};
