// A short random shake of the camera's object, requested when a heavy enemy blow lands. The strength
// starts at shakeIntensity and loses shakeDecay every frame; the last shaken pose is left in place.
// The shake is about the pose relative to the parent, so it belongs on a camera hung under a follow rig.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/sequence/Sequence.h"

class ShakeCamera : public platform::ComponentOf<ShakeCamera> {
  public:
    // In declared order.
    bool shakePosition = false;
    bool shakeRotation = false;
    float shakeIntensity = 0.5f;
    float shakeDecay = 0.02f;

    void DoShake();
    platform::Sequence ProcessShake();

    bool shakeRunning() const { return isShakeRunning; }

  private:
    platform::Vec3 OriginalPos{0, 0, 0};
    platform::Quat OriginalRot = platform::identityRotation();
    bool isShakeRunning = false;
};
