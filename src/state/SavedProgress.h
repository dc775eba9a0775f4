// The saved progress: the preference keys, the loading of saved values into GameConstants (shared by
// the start-up scene and the main menu), and the helpers that change a saved value the one way the game
// allows: the value in memory first, then its key, then an immediate save of the store.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

class SavedProgress {
  public:
    SavedProgress() = delete;

    // Keys of the preference store (all integer values).
    static constexpr const char* CoinsInHand = "CoinsInHand";
    static constexpr const char* GemsInHand = "GemsInHand";
    static constexpr const char* PaidVisiblePowerTime = "PaidVisiblePowerTime";
    static constexpr const char* UnlockedLevel = "unlockedLevel";
    static constexpr const char* WeaponPrefix = "Weapon";
    static constexpr const char* IsWeaponBuyed = "IsWeaponBuyed";
    static constexpr const char* RateUs = "rateus";
    static constexpr const char* MusicStatus = "MusicStatus";
    static constexpr const char* SoundStatus = "SoundStatus";
    // "Weapon0", "Weapon1", "Weapon2".
    static std::string weaponKey(int index);

    // Loads the purses, the bought invisibility time, the unlocked level and the owned weapons from the
    // preference store into GameConstants. Absent keys keep the defaults; a weapon is owned only when
    // its key holds 1, and loading never takes a weapon away.
    static void SetGameInitialData();

    // Changes one saved value: `field` (a GameConstants field) takes `value`, its key is written from
    // it, and the store is saved.
    static void change(int& field, int value, std::string_view key);
    // Writes keys whose in-memory values the caller has already changed, then saves the store once:
    //     SavedProgress::store({{SavedProgress::CoinsInHand, GameConstants::currentCoinsInHand}, ...});
    static void store(std::initializer_list<std::pair<std::string_view, int>> values);
    // A key with no field in memory ("rateus", "IsWeaponBuyed", the audio switches): write and save.
    static void store(std::string_view key, int value);
};
