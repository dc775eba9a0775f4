#include "state/SavedProgress.h"

#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/GameConstants.h"

std::string SavedProgress::weaponKey(int index) {
    return WeaponPrefix + std::to_string(index);
}

void SavedProgress::SetGameInitialData() {
    platform::PreferenceStore& prefs = platform::engine().preferences();
    GameConstants::currentGemInHand = prefs.getInt(GemsInHand, GameConstants::Default_Gems_In_Hand);
    GameConstants::currentCoinsInHand = prefs.getInt(CoinsInHand, GameConstants::Default_Coins_In_Hand);
    GameConstants::paidVisiblePowerTime =
        prefs.getInt(PaidVisiblePowerTime, GameConstants::paidVisiblePowerTime);
    GameConstants::unlockedLevel = prefs.getInt(UnlockedLevel, GameConstants::unlockedLevel);
    for (size_t i = 0; i < GameConstants::unlockedWeapons.size(); ++i)
        if (prefs.getInt(weaponKey(static_cast<int>(i)), 0) == 1) GameConstants::unlockedWeapons[i] = true;
}

void SavedProgress::change(int& field, int value, std::string_view key) {
    field = value;
    store({{key, field}});
}

void SavedProgress::store(std::initializer_list<std::pair<std::string_view, int>> values) {
    platform::PreferenceStore& prefs = platform::engine().preferences();
    for (const auto& [key, value] : values) prefs.setInt(key, value);
    prefs.save();
}

void SavedProgress::store(std::string_view key, int value) {
    store({{key, value}});
}
