/*
 * Moves the camera in each physics step towards a point fixed in the target's own axes, then turns
 * it to face the target. setTarget stores the target and parents the camera to it; physicsStep
 * does nothing while there is no target. The position is settled before the rotation, because the
 * look direction is measured from the new position.
 */
#include "presentation/SmoothCameraWithBumper.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

using platform::Object;
using platform::Quat;
using platform::Vec3;

SmoothCameraWithBumper::SmoothCameraWithBumper() {
    setTicks(platform::tick::kPhysicsStep);
}

void SmoothCameraWithBumper::setTarget(platform::ObjectRef pTarget) {
    target = pTarget;
    if (Object* t = target.get()) object().setParent(t, true);
}

void SmoothCameraWithBumper::physicsStep() {
    Object* followed = target.get();
    if (!followed) return;
    Object& self = object();
    const float step = engine().time().physicsStepSeconds();
    // The share of the gap closed in this step; the clamp keeps a high damping from overshooting.
    const float follow = std::clamp(step * damping, 0.f, 1.f);

    bumperCameraHeight = 1.f;
    Vec3 wanted = followed->transformPoint(Vec3(0.f, height, -distance));

    // A wall close behind the target: ride at the wall, easing between just over the hit and the
    // normal height.
    const Vec3 rayStart = followed->transformPoint(bumperRayOffset);
    const Vec3 back = followed->transformDirection(Vec3(0.f, 0.f, -1.f));
    platform::RayHit hit;
    if (engine().physics().raycast(rayStart, back, bumperDistanceCheck, hit) && hit.object != followed) {
        wanted.x = hit.point.x;
        wanted.z = hit.point.z;
        // With a 0.02 s step and damping 5, follow is 0.1: nine parts wall height to one part
        // normal height.
        wanted.y = glm::mix(hit.point.y + bumperCameraHeight, wanted.y, follow);
    }

    const Vec3 position = glm::mix(self.position(), wanted, follow);
    self.setPosition(position);

    const Vec3 lookPoint = followed->transformPoint(targetLookAtOffset);
    const Quat wantedRotation = platform::lookRotation(lookPoint - position, followed->up());
    if (smoothRotation) {
        const float turn = std::clamp(step * rotationDamping, 0.f, 1.f);
        self.setRotation(glm::normalize(glm::slerp(self.rotation(), wantedRotation, turn)));
    } else {
        self.setRotation(wantedRotation);
    }
}
