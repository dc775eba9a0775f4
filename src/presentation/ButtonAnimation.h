// Gives an interface control one full spin about its z axis each time it is shown, on the real clock
// so that it spins whatever the time scale, and sets it upright when the spin ends.
#pragma once

#include "platform/core/Component.h"

class ButtonAnimation : public platform::ComponentOf<ButtonAnimation> {
  public:
    // Each time the control is shown: 360 degrees about z over 2 s of real time, then resetObject.
    void onEnable() override;

    // No rotation (Euler angles 0, 0, 0).
    void resetObject();
};
