// The start-up component of "PlugIn": loads the saved progress into GameConstants, leaves no level in
// progress and opens the home scene, the one transition that does not go through the loading screen.
#pragma once

#include "platform/core/Component.h"

class Booster : public platform::ComponentOf<Booster> {
  public:
    void start() override;
};
