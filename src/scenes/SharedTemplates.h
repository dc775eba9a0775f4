// The templates every level shares, built in code on first use and kept across scene loads: coin, gem,
// the four treasure items (key, mask, scroll, treasure chest), the magic ball and the effects. Also
// builds any pick-up under a parent, for the pick-ups a level places.
#pragma once

#include <string>

#include "platform/core/Tag.h"

namespace platform {
class Engine;
class Object;
}  // namespace platform

enum class Effect : int {
    EnemyVanish,     // an enemy's body turns to dust (EnemyAI.endingParticals)
    CoffinBreak,     // a coffin's pieces burst (StoneCoffin.endingParticals)
    MerchantVanish,  // the merchant leaves when the store closes
    Count,
};

class SharedTemplates {
  public:
    SharedTemplates() = delete;

    static platform::Object& coin(platform::Engine& engine);
    static platform::Object& gem(platform::Engine& engine);
    // One of tags::kTreasures; null for any other tag.
    static platform::Object* treasure(platform::Engine& engine, platform::Tag tag);
    static platform::Object& magicBall(platform::Engine& engine);
    static platform::Object& effect(platform::Engine& engine, Effect effect);

    // A pick-up of any of the nine pick-up tags, named `name`, under `parent` (a template). Treasure
    // items carry their model with "Activate" on child 0; coins, gems and treasure items sink to the
    // floor after a drop's flight leaves them in the air.
    static platform::Object& buildPickUp(platform::Engine& engine, platform::Object* parent,
                                         platform::Tag tag, const std::string& name);
};
