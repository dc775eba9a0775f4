#include "presentation/ShakeCamera.h"

#include "platform/core/Engine.h"

using platform::Quat;
using platform::Vec3;

// The pose is taken and shaken relative to the object's parent: for a camera at the root that is the
// world pose, and a camera hung under a moving follow rig shakes about the rig instead of being pulled
// back to where the rig stood at the blow (and left there, since the pose is not restored).
void ShakeCamera::DoShake() {
    OriginalPos = object().localPosition();
    OriginalRot = object().localRotation();
    startSequence(ProcessShake());
}

platform::Sequence ShakeCamera::ProcessShake() {
    // A request during a shake only moves the centre of the running one (captured by DoShake).
    if (isShakeRunning) co_return;
    isShakeRunning = true;
    float strength = shakeIntensity;
    while (strength > 0.f) {
        platform::Random& random = engine().random();
        if (shakePosition) object().setLocalPosition(OriginalPos + random.insideUnitSphere() * strength);
        if (shakeRotation) {
            Quat shaken(OriginalRot.w + random.range(-strength, strength) * 0.2f,
                        OriginalRot.x + random.range(-strength, strength) * 0.2f,
                        OriginalRot.y + random.range(-strength, strength) * 0.2f,
                        OriginalRot.z + random.range(-strength, strength) * 0.2f);
            object().setLocalRotation(glm::normalize(shaken));
        }
        strength -= shakeDecay;
        co_await platform::nextFrame();
    }
    isShakeRunning = false;
}
