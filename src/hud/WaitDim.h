// The dim that comes in over the level whenever play stands still (the objectives, the two seconds
// before the pause dialog or an end dialog, the merchant's greeting and the store): it eases in over
// kFadeSeconds of real time and out again when play resumes, so that a wait reads as the game turning
// to the player, not as a frozen frame. It takes no pointers and changes no timing.
#pragma once

#include "platform/core/Component.h"

class WaitDim : public platform::ComponentOf<WaitDim> {
  public:
    static constexpr float kFadeSeconds = 0.8f;
    static constexpr float kDarkest = 0.5f;

    WaitDim();
    void lateUpdate() override;
    float opacity() const { return opacity_; }

  private:
    float opacity_ = 0;
};
