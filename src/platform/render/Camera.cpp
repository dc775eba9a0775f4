/*
 * Computes the view and projection matrices afresh on each call from the object's transform and
 * the public fields, and keeps the camera registered with the engine while enabled.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace platform {

void Camera::onEnable() {
    engine().registerCamera(this);
}
void Camera::onDisable() {
    engine().unregisterCamera(this);
}

Mat4 Camera::viewMatrix() const {
    Mat4 world = glm::translate(Mat4(1), object().position()) * glm::mat4_cast(object().rotation());
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    float fov = glm::radians(std::clamp(fieldOfView, 1.f, 179.f));
    float n = std::max(nearClip, 1e-4f);
    float f = std::max(farClip, n * 1.001f);
    Mat4 p = glm::perspectiveLH_NO(fov, aspect > 0 ? aspect : 1.f, n, f);
    // With a centreDrop of 0.2, a point on the view axis gets y / w = -0.2, so viewport y 0.4.
    p[2][1] -= centreDrop;  // the clip's w is the view depth, so this moves every point down alike
    return p;
}

Vec3 Camera::worldToViewportPoint(Vec3 world, float aspect) const {
    Vec4 view = viewMatrix() * Vec4(world, 1);
    Vec4 clip = projectionMatrix(aspect) * view;
    // A point level with the camera has no projection; the centre is returned rather than dividing
    // by zero.
    if (clip.w == 0) return Vec3(0.5f, 0.5f, view.z);
    return Vec3(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z);
}

}  // namespace platform
