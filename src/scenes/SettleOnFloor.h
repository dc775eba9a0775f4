// Lets a dropped pick-up that its flight left in the air (an enemy's loot flies to 3 m above the body)
// fall to the floor once the flight is over, so the explorer can reach it. A pick-up that is already on
// the floor ends at the first look.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/sequence/Sequence.h"

class SettleOnFloor : public platform::ComponentOf<SettleOnFloor> {
  public:
    static constexpr float kLookEvery = 0.25f;  // seconds between looks while the flight goes on
    static constexpr float kGravity = 9.81f;

    void onCreate() override;

  private:
    platform::Sequence settle();
};
