#include "presentation/ButtonAnimation.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tweens.h"

namespace {
constexpr float kSpinDegrees = 360.f;
constexpr float kSpinSeconds = 2.f;
}  // namespace

void ButtonAnimation::onEnable() {
    platform::TweenArgs args;
    args.value = {.z = kSpinDegrees};
    args.duration = kSpinSeconds;
    args.realTime = true;
    // The control is set upright even when this component was switched off during the spin (the weapon
    // introduction does that before its pulse); only a destroyed component is skipped.
    args.onComplete = [self = platform::Ref<ButtonAnimation>(this)] {
        if (ButtonAnimation* button = self.get()) button->resetObject();
    };
    engine().tweens().rotateBy(object(), std::move(args));
}

void ButtonAnimation::resetObject() {
    object().setRotation(platform::identityRotation());
}
