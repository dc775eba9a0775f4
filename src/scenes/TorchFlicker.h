// Decoration of the loading screen: its torch flame flickers, swelling and dimming on a fixed blend of
// waves of game time, so a run repeats exactly.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class TorchFlicker : public platform::ComponentOf<TorchFlicker> {
  public:
    float strength = 0.12f;  // the largest swell of the flame, as a fraction of its size

    TorchFlicker();
    void start() override;
    void update() override;

  private:
    platform::Vec3 restScale_{1, 1, 1};
};
