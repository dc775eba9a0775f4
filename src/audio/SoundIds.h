// The numbers the game asks the sound manager for, by name: effects (PlaySound), music (PlayMusic) and
// voice-over lines (PlayVoiceOverSound). The manager's tables map each number to its clips.
#pragma once

namespace sound_ids {

// Effects.
inline constexpr int kButtonClickSound = 0;
inline constexpr int kWeaponHitSound1 = 3;
inline constexpr int kWeaponHitSound2 = 4;
inline constexpr int kPunchHitSound1 = 5;
inline constexpr int kPunchHitSound2 = 6;
inline constexpr int kGotHitFemaleSound = 7;
inline constexpr int kGotHitSound = 8;
inline constexpr int kMaleDeathSound = 9;
inline constexpr int kFemaleDeathSound = 10;
inline constexpr int kTreasureCollectionSound = 15;
inline constexpr int kFootStepSound = 16;
inline constexpr int kCoffinDestroySound = 17;
inline constexpr int kCoffinStandOpenSound = 18;
inline constexpr int kCoffinDownOpenSound = 19;
inline constexpr int kCoinPickSound = 20;
inline constexpr int kVisibilityPickSound = 23;
inline constexpr int kItemsDroppedSound = 24;
inline constexpr int kMenuPlayerAppearenceSound = 26;
inline constexpr int kStopEffectsSound = 27;
inline constexpr int kRunningFootStepSound = 28;
inline constexpr int kSwordOutSound = 29;
inline constexpr int kLoadingSceneSound = 31;
inline constexpr int kCoinsReducedSound = 32;
inline constexpr int kCoinsDroppingSound = 33;
inline constexpr int kSpiningSound = 34;
inline constexpr int kSpingingFailed1Sound = 35;
inline constexpr int kSpingingFailed2Sound = 36;
inline constexpr int kSpingingSuccess1Sound = 37;
inline constexpr int kSpingingSuccess2Sound = 38;

// Music.
inline constexpr int kMenuMusic = 0;
inline constexpr int kGamePlayMusic = 1;
inline constexpr int kOtherMenuMusic = 2;
inline constexpr int kLevelFailMusic = 3;
inline constexpr int kLevelSuccessMusic = 4;

// Voice-over lines.
inline constexpr int kMerchantGreetingVoice = 0;
inline constexpr int kPlayerHurtVoice = 2;
inline constexpr int kPlayerPicksItemVoice = 3;

}  // namespace sound_ids
