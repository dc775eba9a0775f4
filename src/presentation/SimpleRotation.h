// Turns its object slowly and without end about the object's own vertical axis: 10 degrees per second
// of game time, so it stands still while the time scale is 0.
#pragma once

#include "platform/core/Component.h"

class SimpleRotation : public platform::ComponentOf<SimpleRotation> {
  public:
    SimpleRotation();

    void update() override;
};
