/*
 * Splits the work of a frame in two: update looks for an object named Player while the target is
 * empty, and lateUpdate places the camera, or does nothing without a target. x and z are set
 * outright from the target; only the height is eased, starting from the camera's present one.
 */
#include "presentation/SmoothFollowAdv.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

using platform::Object;
using platform::Vec3;

SmoothFollowAdv::SmoothFollowAdv() {
    setTicks(platform::tick::kUpdate | platform::tick::kLateUpdate);
}

void SmoothFollowAdv::update() {
    if (target) return;
    if (Object* player = engine().find("Player")) target = player;
}

void SmoothFollowAdv::lateUpdate() {
    Object* followed = target.get();
    if (!followed) return;
    Object& self = object();
    const Vec3 targetPosition = followed->position();
    const float wantedHeight = targetPosition.y + height;
    const float factor = std::clamp(heightDamping * engine().time().frameSeconds(), 0.f, 1.f);
    const float currentHeight = self.position().y;
    const float newHeight = currentHeight + (wantedHeight - currentHeight) * factor;

    // Back along the forward axis pitched 45 degrees down; only the horizontal part survives, the
    // height comes from the smoothing above.
    const float pitch = glm::radians(45.f);
    // At distance 20 the camera stands 14.14 units behind along world z, whichever way the target
    // faces.
    Vec3 position = targetPosition + Vec3(0.f, distance * std::sin(pitch), -distance * std::cos(pitch));
    position.y = newHeight;
    self.setPosition(position);
    self.lookAt(targetPosition);
}
