/*
 * Moves the image's alpha one step per late update, towards kDarkest while the state is not
 * Level_Play and back to 0 otherwise.
 */
#include "hud/WaitDim.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "state/GameConstants.h"

WaitDim::WaitDim() {
    setTicks(platform::tick::kLateUpdate);
}

void WaitDim::lateUpdate() {
    const bool still = GameConstants::currentGameState != GameConstants::Level_Play;
    // 0.5 over 0.8 s is 0.625 a second, so a frame of 0.1 s moves the opacity by 0.0625.
    const float step = engine().time().realFrameSeconds() * kDarkest / kFadeSeconds;
    opacity_ = still ? std::min(kDarkest, opacity_ + step) : std::max(0.f, opacity_ - step);
    if (auto* image = getComponent<platform::Image>()) image->color.a = opacity_;
}
