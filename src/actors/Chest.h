// The level's treasure chest (object tagged "Chest"): once the kill quota opens it, it spills its coins,
// gems and extra items one by one around itself and then vanishes. The player's pick-up rules read
// coinsHold, gemsHold and isExtraItemsExist as the level's targets.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

class Chest : public platform::ComponentOf<Chest> {
  public:
    // Scene-set, in declared order.
    int coinsHold = 0;
    int gemsHold = 0;
    platform::ObjectRef coin;
    platform::ObjectRef gem;
    std::vector<platform::ObjectRef> mExtraIteams;
    bool isExtraItemsExist = false;

    // Starts the spill; pPlayer is the explorer, whose remaining-item count the extra items set.
    void GiveCoinsGems(platform::ObjectRef pPlayer);
    platform::Sequence showExtraItems(platform::ObjectRef pPlayer);

    void visitRefs(platform::RefVisitor& visitor) override {
        visitor(coin);
        visitor(gem);
        visitor(mExtraIteams);
    }
};
