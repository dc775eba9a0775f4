/*
 * Holds the objective wording for the thirty levels, and two routines that go through the shared
 * mutable fields one by one: one puts them back to their starting values, the other registers them
 * with the trace. Both lists repeat the header's declarations by hand, so a new mutable field
 * needs a line in each, or it survives a reset and its changes go unreported.
 */
#include "state/GameConstants.h"

#include "platform/core/Trace.h"

namespace {
constexpr const char* kChest = "the Chest.";
constexpr const char* kMummies = "attack from Mummies.";
constexpr const char* kWitches = "attack from Mummies & Witches.";
constexpr const char* kCreatures = "attack from Mummies,Witches & Creatures.";
constexpr const char* kGemsCoins = "the Gems & Coins.";
}  // namespace

// A row's position is its level number and its columns are the dialog's three lines: row 7 gives
// the chest, then mummies, witches and creatures, then gems, coins and the mask. A row left out
// still compiles, but it moves the later levels up by one and leaves null pointers in the last
// row.
const std::array<std::array<const char*, 3>, 30> GameConstants::Objective_Texts{{
    {kChest, kMummies, "the Coins."},                                          // 0
    {kChest, kMummies, "the Coins."},                                          // 1
    {kChest, kMummies, kGemsCoins},                                            // 2
    {kChest, "attack from Mummies & Witch.", "the Gems,Coins & Key."},         // 3
    {kChest, kWitches, kGemsCoins},                                            // 4
    {kChest, kWitches, kGemsCoins},                                            // 5
    {kChest, kWitches, kGemsCoins},                                            // 6
    {kChest, kCreatures, "the Gems,Coins & Mask."},                            // 7
    {kChest, kCreatures, kGemsCoins},                                          // 8
    {kChest, kCreatures, kGemsCoins},                                          // 9
    {kChest, kCreatures, kGemsCoins},                                          // 10
    {kChest, kCreatures, kGemsCoins},                                          // 11
    {kChest, kCreatures, kGemsCoins},                                          // 12
    {kChest, kCreatures, kGemsCoins},                                          // 13
    {kChest, kCreatures, "the Gems,Coins & Scroll."},                          // 14
    {kChest, kCreatures, kGemsCoins},                                          // 15
    {kChest, kCreatures, kGemsCoins},                                          // 16
    {kChest, kCreatures, kGemsCoins},                                          // 17
    {kChest, kCreatures, kGemsCoins},                                          // 18
    {kChest, kCreatures, "the Gems,Coins & Treasure Chest."},                  // 19
    {kChest, kCreatures, kGemsCoins},                                          // 20
    {kChest, kCreatures, kGemsCoins},                                          // 21
    {kChest, kCreatures, kGemsCoins},                                          // 22
    {kChest, kCreatures, kGemsCoins},                                          // 23
    {kChest, kCreatures, "the Gems,Coins,Key & Scroll."},                      // 24
    {kChest, kCreatures, kGemsCoins},                                          // 25
    {kChest, kCreatures, kGemsCoins},                                          // 26
    {kChest, kCreatures, kGemsCoins},                                          // 27
    {kChest, kCreatures, kGemsCoins},                                          // 28
    {kChest, kCreatures, "the Gems,Coins,Key,Scroll,Mask & Treasure Chest."},  // 29
}};

// Each value must match the field's initialiser in the header. The purses go back to 0, not to
// Default_Coins_In_Hand and Default_Gems_In_Hand, which come in when the saved progress is loaded.
void GameConstants::restoreStartValues() {
    isShowLevelSelection = false;
    totalEnemiesKilledInCurrentLevel = 0;
    isGamePlayed = false;
    collectCoinsInLevel = 0;
    collectGemsInLevel = 0;
    currentPlayer = 0;
    currentGameState = 0;
    currentLevel = 0;
    unlockedLevel = 0;
    currentWeapon = -1;
    currentCoinsInHand = 0;
    currentGemInHand = 0;
    paidVisiblePowerTime = 0;
    isPlayerUseInvisiblePower = false;
    // Loading saved progress sets entries to true but never to false, so without this line an
    // unlocked weapon would stay unlocked through a reload.
    unlockedWeapons = {false, false, false};
    Current_Scene.clear();
}

void GameConstants::watchInTrace(platform::Trace& trace) {
    trace.unwatch("GameConstants.");
// The field's own name becomes part of the trace name: TT_WATCH(currentLevel) registers
// "GameConstants.currentLevel", so renaming a field renames its entry. The lambda needs no capture
// because the fields are static, and it reads the value when called, not when registered.
#define TT_WATCH(field) trace.watch("GameConstants." #field, [] { return nlohmann::json(field); })
    TT_WATCH(isShowLevelSelection);
    TT_WATCH(totalEnemiesKilledInCurrentLevel);
    TT_WATCH(isGamePlayed);
    TT_WATCH(collectCoinsInLevel);
    TT_WATCH(collectGemsInLevel);
    TT_WATCH(currentPlayer);
    TT_WATCH(currentGameState);
    TT_WATCH(currentLevel);
    TT_WATCH(unlockedLevel);
    TT_WATCH(currentWeapon);
    TT_WATCH(currentCoinsInHand);
    TT_WATCH(currentGemInHand);
    TT_WATCH(paidVisiblePowerTime);
    TT_WATCH(isPlayerUseInvisiblePower);
    TT_WATCH(unlockedWeapons);
    TT_WATCH(Current_Scene);
#undef TT_WATCH
}
