/*
 * Moves progress between the preference store and GameConstants. Loading reads each key with a
 * fallback, holds the numbers within their range and fills the shared fields; changes go back
 * through store, which writes the values and then saves. A value corrected while loading is
 * corrected in memory only, and the stored one stays until something writes that key again.
 */
#include "state/SavedProgress.h"

#include <algorithm>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/GameConstants.h"

std::string SavedProgress::weaponKey(int index) {
    return WeaponPrefix + std::to_string(index);
}

namespace {

// A saved value outside what the game can use (a debt of coins, an unlocked level of -7 that would
// lock level 0 too) is taken at the nearest end of its range, and the log says so.
int withinRange(std::string_view key, int value, int lowest, int highest) {
    const int used = std::clamp(value, lowest, highest);
    if (used != value)
        platform::Log::line("saved progress: \"" + std::string(key) + "\" holds " + std::to_string(value) +
                            ", outside " + std::to_string(lowest) + " to " + std::to_string(highest) + "; " +
                            std::to_string(used) + " is used");
    return used;
}

}  // namespace

void SavedProgress::SetGameInitialData() {
    platform::PreferenceStore& prefs = platform::engine().preferences();
    const int most = std::numeric_limits<int>::max();
    GameConstants::currentGemInHand =
        withinRange(GemsInHand, prefs.getInt(GemsInHand, GameConstants::Default_Gems_In_Hand), 0, most);
    GameConstants::currentCoinsInHand =
        withinRange(CoinsInHand, prefs.getInt(CoinsInHand, GameConstants::Default_Coins_In_Hand), 0, most);
    // With no saved value, this field and unlockedLevel fall back to what they already hold,
    // unlike the purses, which fall back to fixed defaults.
    GameConstants::paidVisiblePowerTime =
        withinRange(PaidVisiblePowerTime,
                    prefs.getInt(PaidVisiblePowerTime, GameConstants::paidVisiblePowerTime), 0, most);
    GameConstants::unlockedLevel =
        withinRange(UnlockedLevel, prefs.getInt(UnlockedLevel, GameConstants::unlockedLevel), 0,
                    GameConstants::Total_Levels_In_Game);
    // Only a stored 1 unlocks a weapon; anything else leaves the entry as it was.
    for (size_t i = 0; i < GameConstants::unlockedWeapons.size(); ++i)
        if (prefs.getInt(weaponKey(static_cast<int>(i)), 0) == 1) GameConstants::unlockedWeapons[i] = true;
}

// No range check happens here, so the caller must pass a value already within the field's limits.
void SavedProgress::change(int& field, int value, std::string_view key) {
    field = value;
    store({{key, field}});
}

// One save follows all the writes, so values that belong together should be passed in a single
// call.
void SavedProgress::store(std::initializer_list<std::pair<std::string_view, int>> values) {
    platform::PreferenceStore& prefs = platform::engine().preferences();
    for (const auto& [key, value] : values) prefs.setInt(key, value);
    prefs.save();
}

void SavedProgress::store(std::string_view key, int value) {
    store({{key, value}});
}
