// A stone coffin (object tagged "Coffin"): touched by the explorer it opens, lets out the enemies hidden
// inside (inactive until then) and breaks into an effect, leaving the empty coffin behind.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

class StoneCoffin : public platform::ComponentOf<StoneCoffin> {
  public:
    // How long the enemies take to come out before the coffin breaks, upright and lying.
    static constexpr float kStandingOutTime = 2.125f;
    static constexpr float kLyingOutTime = 4.417f;

    // In declared order.
    bool isCoffinExist = true;  // false: the coffin breaks at once
    bool isStandingCoffin = false;
    std::vector<platform::ObjectRef> mEnemies;
    platform::ObjectRef endingParticals;

    // Called once, when the explorer's trigger meets the coffin.
    void ShowOpenCoffinAnimation();
    platform::Sequence showEnemyOutAnimation();

    void visitRefs(platform::RefVisitor& visitor) override {
        visitor(mEnemies);
        visitor(endingParticals);
    }
};
