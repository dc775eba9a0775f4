// The game's tags, each defined once: what the explorer, the enemies, the interface and the pick-ups are
// tagged with, and the lists of pick-ups and treasure items every part of the game shares. Level files
// name their pick-ups as text; `tags::named` turns such a name into the tag.
#pragma once

#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Tag.h"

namespace tags {

using platform::Tag;

// Characters and the level's furniture.
inline constexpr Tag Player{"Player"};
inline constexpr Tag Enemy{"Enemy"};
inline constexpr Tag Merchant{"Merchant"};
inline constexpr Tag Chest{"Chest"};
inline constexpr Tag Coffin{"Coffin"};
inline constexpr Tag MagicBall{"MagicBall"};
inline constexpr Tag Wall{"Wall"};  // walls the camera sees through

// The level interface's root, and the texts that show the coins and gems in hand.
inline constexpr Tag HUD{"HUD"};
inline constexpr Tag CoinsInHand{"CoinsInHand"};
inline constexpr Tag GemsInHand{"GemsInHand"};

// Pick-ups.
inline constexpr Tag Coin{"Coin"};
inline constexpr Tag Gem{"Gem"};
inline constexpr Tag Key{"Key"};
inline constexpr Tag Mask{"Mask"};
inline constexpr Tag Scroll{"Scroll"};
inline constexpr Tag TreasureChest{"TreasureChest"};
inline constexpr Tag Potion{"Potion"};
inline constexpr Tag BerserkerDoll{"BerserkerDoll"};
inline constexpr Tag TorchPickUp{"TorchPickUp"};

// The treasure items a chest or an enemy may hold back until the kill quota is met.
inline constexpr Tag kTreasures[] = {Key, Mask, Scroll, TreasureChest};
// Everything a level may place to be picked up, in the order the level file's messages list them.
inline constexpr Tag kPickUps[] = {Coin,          Gem,    Key,           Mask,       Scroll,
                                   TreasureChest, Potion, BerserkerDoll, TorchPickUp};
// Pick-ups whose name may carry an amount ("Potion-050").
inline constexpr Tag kWithAmount[] = {Potion, BerserkerDoll, TorchPickUp};

inline constexpr Tag kAll[] = {Player,
                               Enemy,
                               Merchant,
                               Chest,
                               Coffin,
                               MagicBall,
                               Wall,
                               HUD,
                               CoinsInHand,
                               GemsInHand,
                               Coin,
                               Gem,
                               Key,
                               Mask,
                               Scroll,
                               TreasureChest,
                               Potion,
                               BerserkerDoll,
                               TorchPickUp,
                               platform::kUntagged,
                               platform::kMainCameraTag};
static_assert(platform::distinctTags(kAll), "two of the game's tags have the same value: rename one");

template <size_t N>
constexpr bool isOneOf(Tag tag, const Tag (&list)[N]) {
    for (Tag t : list)
        if (t == tag) return true;
    return false;
}

// The game's tag of this name; a name the game does not define is the engine's to make.
inline Tag named(platform::Engine& engine, std::string_view name) {
    for (Tag t : kAll)
        if (t.name() == name) return t;
    return engine.tag(name);
}

}  // namespace tags
