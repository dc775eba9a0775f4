// The scene's camera: a perspective view from its object along local +z.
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

    void onEnable() override;
    void onDisable() override;
};

}  // namespace platform
