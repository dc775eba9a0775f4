/*
 * Moves a dialog in from one screen edge when it is enabled and out past another on request, using
 * the engine's tweens. Each direction draws its own side, so a dialog may leave by a different
 * edge than it came from. The exit ends by deactivating the object, and the next activation starts
 * the slide-in again.
 */
#include "presentation/DialogAnimation.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Ui.h"

using platform::PartialVec3;

namespace {

constexpr float kSlideInSeconds = 2.f;
constexpr float kSlideOutSeconds = 1.25f;

// One of the four screen edges, drawn from 1 .. 9999 and taken modulo 4.
int drawSide() {
    // Of the 9999 possible draws, 2499 leave remainder 0 and 2500 leave each of 1, 2 and 3, so the
    // sides are almost equally likely.
    return platform::engine().random().range(1, 10000) % 4;
}

}  // namespace

void DialogAnimation::onEnable() {
    playAnimation();
}

void DialogAnimation::playAnimation() {
    const int side = drawSide();
    // The tween ends where the object stands when it begins, so the reset must come first; after
    // an exit the dialog would otherwise slide to its place off screen.
    object().setLocalPosition({0, 0, 0});

    const platform::Ui& ui = engine().ui();
    const float width = static_cast<float>(ui.screenWidth());
    const float height = static_cast<float>(ui.screenHeight());
    // Only the coordinate set below is animated; the other axes keep their resting values.
    PartialVec3 start;
    switch (side) {
        case 0:  // right edge
            start.x = width;
            break;
        case 1:  // left edge
            start.x = 0.f;
            break;
        case 2:  // bottom edge
            start.y = 0.f;
            break;
        default:  // top edge
            start.y = height;
            break;
    }
    platform::TweenArgs args;
    args.value = start;
    args.duration = kSlideInSeconds;
    engine().tweens().moveFrom(object(), std::move(args));
}

void DialogAnimation::exitAnimation() {
    const int side = drawSide();

    const platform::Ui& ui = engine().ui();
    const float width = static_cast<float>(ui.screenWidth());
    const float height = static_cast<float>(ui.screenHeight());
    PartialVec3 target;
    switch (side) {
        case 0:  // far left
            // On a screen 1920 wide this is -3840, far enough out that a dialog of ordinary size
            // is wholly out of view.
            target.x = -2.f * width;
            break;
        case 1:  // far right
            target.x = 2.f * width;
            break;
        case 2:  // far below
            target.y = -2.f * height;
            break;
        default:  // far above
            target.y = 2.f * height;
            break;
    }
    platform::TweenArgs args;
    args.value = target;
    args.duration = kSlideOutSeconds;
    // The reference is checked at the end because the component may be destroyed during the move.
    args.onComplete = [self = platform::Ref<DialogAnimation>(this)] {
        if (DialogAnimation* dialog = self.get()) dialog->hideObject();
    };
    engine().tweens().moveTo(object(), std::move(args));
}

void DialogAnimation::hideObject() {
    object().setActive(false);
}
