// The game's own trace events: the kinds it records, and the moments of its "game" kind (the `event`
// field that tests and the summary read). docs/trace.md says what each holds and when.
#pragma once

#include <string_view>

#include "platform/core/TraceKind.h"

// A moment of the game, recorded as a "game" event whose `event` field is its name.
struct GameMoment {
    constexpr explicit GameMoment(std::string_view momentName) : name(momentName) {}
    std::string_view name;
};

struct GameEvents {
    // Kinds.
    static constexpr platform::TraceKind kGame{"game"};
    static constexpr platform::TraceKind kSound{"sound"};
    static constexpr platform::TraceKind kSoundPlay{"sound_play"};
    static constexpr platform::TraceKind kMusic{"music"};
    static constexpr platform::TraceKind kVoice{"voice"};
    static constexpr platform::TraceKind kEnemy{"enemy"};
    static constexpr platform::TraceKind kMagicBall{"magic_ball"};
    static constexpr platform::TraceKind kMap{"map"};

    // Moments of a level (the HUD's operations and the explorer's fate).
    static constexpr GameMoment kHideObjectiveDialog{"HideObjectiveDialog"};
    static constexpr GameMoment kWeaponIntroduction{"WeaponIntroduction"};
    static constexpr GameMoment kPauseGame{"PauseGame"};
    static constexpr GameMoment kResumeGame{"ResumeGame"};
    static constexpr GameMoment kShowLevelCompleteDialog{"ShowLevelCompleteDialog"};
    static constexpr GameMoment kLevelRewardsCredited{"LevelRewardsCredited"};
    static constexpr GameMoment kShowLevelFailedDialog{"ShowLevelFailedDialog"};
    static constexpr GameMoment kHome{"Home"};
    static constexpr GameMoment kRestartGame{"RestartGame"};
    static constexpr GameMoment kNextLevel{"NextLevel"};
    static constexpr GameMoment kPickup{"pickup"};
    static constexpr GameMoment kPlayerDeath{"PlayerDeath"};
    static constexpr GameMoment kLevelComplete{"LevelComplete"};
    static constexpr GameMoment kChestOpening{"ChestOpening"};
    // Moments of the store and the fortune wheel.
    static constexpr GameMoment kShowStoreDialog{"ShowStoreDialog"};
    static constexpr GameMoment kStoreShortage{"StoreShortage"};
    static constexpr GameMoment kStorePurchase{"StorePurchase"};
    static constexpr GameMoment kGemsConvertedIntoCoins{"GemsConvertedIntoCoins"};
    static constexpr GameMoment kTurnWheel{"TurnWheel"};
    static constexpr GameMoment kGiveAwardByAngle{"GiveAwardByAngle"};
    static constexpr GameMoment kWheelVideoReward{"WheelVideoReward"};
};
