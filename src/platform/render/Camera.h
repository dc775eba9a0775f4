// The scene's camera: a perspective view from its object along local +z. The renderer takes the aspect
// ratio from the window.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Camera : public ComponentOf<Camera> {
  public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500.f;
    Color background{0.02f, 0.015f, 0.01f, 1.f};
    // Where the view axis lands below the screen's centre, as a share of half the screen's height: the
    // picture is framed lower without turning the camera (0: at the centre).
    float centreDrop = 0.f;
    // A glow over the screen's edges, fading towards the middle (the explorer hurt); alpha 0: none.
    Color edgeGlow{1, 0, 0, 0};

    // World to view space (x right, y up, z forward, like the world); the object's scale is ignored.
    Mat4 viewMatrix() const;
    // View to clip space for a viewport of `aspect` = width / height (OpenGL depth range -1..1).
    Mat4 projectionMatrix(float aspect) const;
    // A world point in viewport coordinates: x, y in 0..1 from the bottom left, z the distance along
    // the view axis (negative behind the camera).
    Vec3 worldToViewportPoint(Vec3 world, float aspect) const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
