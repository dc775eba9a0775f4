// The one process-wide record every scene and component shares: the explorer chosen, the level being
// played, the purses, the per-level counters, the play state, the weapon selection and the fixed
// tuning tables. Plain static data with no behaviour; it lives for the whole process. levelEntry reads
// a per-level table for the level being played.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "BuildSettings.h"

namespace platform {
class Trace;
}

class GameConstants {
  public:
    GameConstants() = delete;

    // Mutable state, with its value at process start.
    static inline bool isShowLevelSelection = false;
    static inline int totalEnemiesKilledInCurrentLevel = 0;
    static inline bool isGamePlayed = false;
    static inline int collectCoinsInLevel = 0;
    static inline int collectGemsInLevel = 0;
    static inline int currentPlayer = 0;     // 0 male, 1 female
    static inline int currentGameState = 0;  // -1, or Level_Play .. Level_Success
    static inline int currentLevel = 0;      // 0 .. Total_Levels_In_Game
    static inline int unlockedLevel = 0;
    static inline int currentWeapon = -1;  // 0 .. 2, or -1 for bare hands
    static inline int currentCoinsInHand = 0;
    static inline int currentGemInHand = 0;
    static inline int paidVisiblePowerTime = 0;
    static inline bool isPlayerUseInvisiblePower = false;
    static inline std::array<bool, 3> unlockedWeapons{false, false, false};  // its size is the weapon count
    static inline std::string Current_Scene;

    // Index of the last level: the per-level tables have Total_Levels_In_Game + 1 entries.
    static constexpr int Total_Levels_In_Game = 29;

    static constexpr int Level_Play = 0;
    static constexpr int Level_Paused = 1;
    static constexpr int Level_Failed = 2;
    static constexpr int Level_Success = 3;

    static constexpr const char* PlugIn_Screen = "PlugIn";
    static constexpr const char* Loading_Screen = "Loading";
    static constexpr const char* Home_Screen = "MainMenu";
    static constexpr const char* Game_Play_Screen = "Level_Size_Test";

    static constexpr int Enemey_Green_Ball_Power = 20;
    static constexpr int Weapon_Introduced_Level = 3;
    static constexpr int Default_Coins_In_Hand = 1000;
    static constexpr int Default_Gems_In_Hand = 4;
    static constexpr int Default_Gems_In_Coins_Rate = 100;
    static constexpr int Default_Invisible_Power_Time = 60;

    // Links are settings of the build (cmake/Settings.cmake).
    static constexpr const char* More_Game_URL = build_settings::kMoreGameUrl;
    static constexpr const char* Rate_Us_URL = build_settings::kRateUsUrl;
    static constexpr const char* Privacy_Policy_URL = build_settings::kPrivacyPolicyUrl;

    // Fixed tables.
    static constexpr std::array<int, 3> weaponPowers{10, 20, 50};
    static constexpr std::array<int, 30> playerHealthInEachLevel{
        100, 120, 150, 170, 200, 220, 250, 270, 300, 320, 350, 370, 400, 420, 450,
        470, 500, 520, 550, 570, 600, 620, 650, 670, 700, 720, 750, 770, 800, 820};
    static constexpr std::array<int, 30> playerTorchInEachLevel{
        100, 120, 150, 170, 200, 220, 250, 270, 300, 320, 350, 370, 400, 420, 450,
        470, 500, 520, 550, 570, 600, 620, 650, 670, 700, 720, 750, 770, 800, 820};
    static constexpr std::array<int, 30> totalEnemiesKillInEachLevel{
        1, 2, 2, 3, 9, 8, 11, 7, 11, 10, 10, 10, 11, 7, 1, 4, 5, 7, 5, 6, 6, 8, 12, 8, 8, 7, 4, 10, 11, 9};
    static constexpr std::array<int, 3> Required_Coins_For_Fuel_Percent{500, 900, 1200};
    static constexpr std::array<int, 3> Required_Coins_For_Health_Percent{500, 900, 1200};
    static constexpr std::array<int, 3> Required_Gems_For_Invisible_Power{3, 5, 8};
    static constexpr std::array<int, 3> Required_Gems_For_Weapon{5, 50, 300};
    static constexpr std::array<int, 3> Get_Fuel_On_Coins{33, 66, 100};
    static constexpr std::array<int, 3> Get_Health_On_Coins{33, 66, 100};
    static constexpr std::array<int, 3> Get_Invisible_Power_On_Gems{20, 30, 60};
    // Endings of the objective dialog's three lines, by level; the words in front are the dialog's.
    static const std::array<std::array<const char*, 3>, 30> Objective_Texts;

    // Puts every mutable field back to its value at process start. The game never calls this (nothing
    // resets the record as a whole); tests do, so that one case cannot leak into the next.
    static void restoreStartValues();
    // Asks the trace to report every change of the mutable fields ("GameConstants.currentGameState"),
    // checked at the end of each frame; scripted runs call it once.
    static void watchInTrace(platform::Trace& trace);
};

// The entry of a per-level table (playerHealthInEachLevel ...) for the level being played. A level index
// outside the tables is a fault of whoever set it; the nearest level keeps the game running instead of
// reading past the end.
template <size_t N>
int levelEntry(const std::array<int, N>& table) {
    const int level = std::clamp(GameConstants::currentLevel, 0, static_cast<int>(N) - 1);
    return table[static_cast<size_t>(level)];
}
