// What the explorer tells the level as it plays: it died, the level is won, it met a merchant, it
// picked up invisibility. The level interface (HUD) listens; the scene that builds the level hands it
// to the explorers (PlayerController::mLevelEvents). Declared here, below the interface, so that the
// explorer reports without knowing who listens.
#pragma once

#include "platform/core/Component.h"

namespace platform {
class Object;
}

class LevelEvents : public platform::Component {
  public:
    // The explorer has just died (its death clip and sound have started).
    virtual void explorerDied() = 0;
    // The level's goal is met, reported once per level.
    virtual void levelComplete() = 0;
    // The explorer walked into `merchant`, the first merchant of the level.
    virtual void merchantMet(platform::Object& merchant) = 0;
    // The explorer picked up `seconds` of invisibility, which it spends from now on.
    virtual void invisibilityPicked(int seconds) = 0;
};
