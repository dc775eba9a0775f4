// What the game asks the sound manager for: an effect (PlaySound), a music track (PlayMusic) or a
// voice-over line (PlayVoiceOverSound). Each number is the row of the manager's table for it
// (src/audio/SoundManager.cpp) and what the trace prints as the request's "id".
#pragma once

enum class SoundEffect : int {
    ButtonClick = 0,
    LevelSuccess = 1,  // also mutes the music
    LevelFail = 2,     // also mutes the music
    WeaponHit1 = 3,
    WeaponHit2 = 4,
    PunchHit1 = 5,
    PunchHit2 = 6,
    GotHitFemale = 7,
    GotHit = 8,
    MaleDeath = 9,
    FemaleDeath = 10,
    EnemyDeath1 = 11,
    EnemyDeath2 = 12,
    EnemyDeath3 = 13,
    EnemyDeath4 = 14,  // the clip of EnemyDeath3
    TreasureCollection = 15,
    FootSteps = 16,  // the walking loop
    CoffinDestroy = 17,
    CoffinStandOpen = 18,
    CoffinDownOpen = 19,
    CoinPick = 20,
    HammerHit = 21,
    HealthItemPick = 22,
    VisibilityPick = 23,
    ItemsDropped = 24,
    ThunderStorm = 25,
    MenuPlayerAppearance = 26,
    StopEffects = 27,       // stops what the effect source plays
    RunningFootSteps = 28,  // the walking loop turns to a run
    SwordOut = 29,
    SlowSteps = 30,  // the steps slow down
    LoadingScene = 31,
    CoinsReduced = 32,
    CoinsDropping = 33,
    WheelSpinning = 34,
    WheelFailed1 = 35,
    WheelFailed2 = 36,
    WheelSuccess1 = 37,
    WheelSuccess2 = 38,
};

enum class Music : int {
    Menu = 0,
    GamePlay = 1,  // one of the three gameplay tracks, drawn anew on every request
    OtherMenu = 2,
    LevelFail = 3,
    LevelSuccess = 4,
};

// The explorer's lines follow the chosen explorer; the merchant's and the enemies' do not.
enum class VoiceLine : int {
    MerchantGreeting = 0,
    PlayerIdle = 1,
    PlayerHurt = 2,
    PlayerPicksItem = 3,
    MummyAttack = 4,
    WitchAttack = 5,
    JackalAttack = 6,
    GolemAttack = 7,
};

// The attack cry of an enemy kind (0 mummy, 1 witch, 2 jackal, 3 golem).
constexpr VoiceLine enemyAttackVoice(int enemyKind) {
    return static_cast<VoiceLine>(static_cast<int>(VoiceLine::MummyAttack) + enemyKind);
}
