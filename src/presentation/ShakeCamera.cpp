#include "presentation/ShakeCamera.h"

#include "platform/core/Engine.h"

using platform::Quat;
using platform::Vec3;

void ShakeCamera::DoShake() {
    OriginalPos = object().position();
    OriginalRot = object().rotation();
    startSequence(ProcessShake());
}

platform::Sequence ShakeCamera::ProcessShake() {
    // A request during a shake only moves the centre of the running one (captured by DoShake).
    if (isShakeRunning) co_return;
    isShakeRunning = true;
    float strength = shakeIntensity;
    while (strength > 0.f) {
        platform::Random& random = engine().random();
        if (shakePosition) object().setPosition(OriginalPos + random.insideUnitSphere() * strength);
        if (shakeRotation) {
            Quat shaken(OriginalRot.w + random.range(-strength, strength) * 0.2f,
                        OriginalRot.x + random.range(-strength, strength) * 0.2f,
                        OriginalRot.y + random.range(-strength, strength) * 0.2f,
                        OriginalRot.z + random.range(-strength, strength) * 0.2f);
            object().setRotation(glm::normalize(shaken));
        }
        strength -= shakeDecay;
        co_await platform::nextFrame();
    }
    isShakeRunning = false;
}
