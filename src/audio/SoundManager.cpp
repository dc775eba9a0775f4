#include "audio/SoundManager.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "state/GameConstants.h"
#include "state/GameEvents.h"
#include "state/SavedProgress.h"

using platform::AudioSource;

namespace {

// What an effect request changes at once, before its clip's delay.
enum class AtOnce { Nothing, MuteMusic, QuietSteps, StopEffects, RunningSteps, SlowSteps };

struct EffectRow {
    SoundManager::Clip SoundManager::*clip;  // null: the id plays nothing
    const char* clipName;
    float delay;
    bool loop;
    float pitch;
    AtOnce atOnce;
};

#define TT_CLIP(field) &SoundManager::field, #field
const EffectRow kEffects[] = {
    {TT_CLIP(buttonClickSound), 0.f, false, 1.f, AtOnce::Nothing},           // 0
    {TT_CLIP(levelSuccessSound), 0.f, false, 1.f, AtOnce::MuteMusic},        // 1
    {TT_CLIP(levelFailSound), 0.f, false, 1.f, AtOnce::MuteMusic},           // 2
    {TT_CLIP(weaponHitSound1), 0.2f, false, 1.f, AtOnce::Nothing},           // 3
    {TT_CLIP(weaponHitSound2), 0.2f, false, 1.f, AtOnce::Nothing},           // 4
    {TT_CLIP(punchHitSound1), 0.2f, false, 1.f, AtOnce::Nothing},            // 5
    {TT_CLIP(punchHitSound2), 0.2f, false, 1.f, AtOnce::Nothing},            // 6
    {TT_CLIP(gotHitFemaleSound), 0.01f, false, 1.f, AtOnce::Nothing},        // 7
    {TT_CLIP(gotHitSound), 0.01f, false, 1.f, AtOnce::Nothing},              // 8
    {TT_CLIP(maleDeathSound), 0.01f, false, 1.f, AtOnce::Nothing},           // 9
    {TT_CLIP(femaleDeathSound), 0.01f, false, 1.f, AtOnce::Nothing},         // 10
    {TT_CLIP(enemyDeathSound01), 0.2f, false, 1.f, AtOnce::Nothing},         // 11
    {TT_CLIP(enemyDeathSound02), 0.2f, false, 1.f, AtOnce::Nothing},         // 12
    {TT_CLIP(enemyDeathSound03), 0.2f, false, 1.f, AtOnce::Nothing},         // 13
    {TT_CLIP(enemyDeathSound03), 0.2f, false, 1.f, AtOnce::Nothing},         // 14: the same clip as 13
    {TT_CLIP(treasureCollectionSound), 0.2f, false, 1.f, AtOnce::Nothing},   // 15
    {TT_CLIP(footStepSound), 0.2f, true, 0.4f, AtOnce::QuietSteps},          // 16: looping walk
    {TT_CLIP(coffinDestroySound), 0.2f, false, 1.f, AtOnce::Nothing},        // 17
    {TT_CLIP(coffinStandOpenSound), 0.2f, false, 1.f, AtOnce::Nothing},      // 18
    {TT_CLIP(coffinDownOpenSound), 0.2f, false, 1.f, AtOnce::Nothing},       // 19
    {TT_CLIP(coinPickSound), 0.2f, false, 1.f, AtOnce::Nothing},             // 20
    {TT_CLIP(hammerHitSound), 0.01f, false, 1.f, AtOnce::Nothing},           // 21
    {TT_CLIP(healthItemPickSound), 0.1f, false, 1.f, AtOnce::Nothing},       // 22
    {TT_CLIP(visibilityPickSound), 0.2f, false, 1.f, AtOnce::Nothing},       // 23
    {TT_CLIP(itemsDroppedSound), 0.2f, false, 1.f, AtOnce::Nothing},         // 24
    {TT_CLIP(thunderStormSound), 0.2f, false, 1.f, AtOnce::Nothing},         // 25
    {TT_CLIP(menuPlayerAppearenceSound), 0.f, false, 1.f, AtOnce::Nothing},  // 26
    {nullptr, nullptr, 0.f, false, 1.f, AtOnce::StopEffects},                // 27: steps stop
    {nullptr, nullptr, 0.f, false, 1.f, AtOnce::RunningSteps},               // 28: walk turns to run
    {TT_CLIP(swordOutSound), 0.f, false, 1.f, AtOnce::Nothing},              // 29
    {nullptr, nullptr, 0.f, false, 1.f, AtOnce::SlowSteps},                  // 30
    {TT_CLIP(loadingSceneSound), 0.f, false, 1.f, AtOnce::Nothing},          // 31
    {TT_CLIP(coinsReducedSound), 0.f, false, 1.f, AtOnce::Nothing},          // 32
    {TT_CLIP(coinsDroppingSound), 0.f, false, 1.f, AtOnce::Nothing},         // 33
    {TT_CLIP(spiningSound), 0.f, false, 1.f, AtOnce::Nothing},               // 34
    {TT_CLIP(spingingFailed1Sound), 0.f, false, 1.f, AtOnce::Nothing},       // 35
    {TT_CLIP(spingingFailed2Sound), 0.f, false, 1.f, AtOnce::Nothing},       // 36
    {TT_CLIP(spingingSuccess1Sound), 0.f, false, 1.f, AtOnce::Nothing},      // 37
    {TT_CLIP(spingingSuccess2Sound), 0.f, false, 1.f, AtOnce::Nothing},      // 38
};
constexpr int kEffectCount = static_cast<int>(sizeof(kEffects) / sizeof(kEffects[0]));
static_assert(kEffectCount == 39);

struct MusicRow {
    SoundManager::Clip SoundManager::*clip;  // music 1 draws one of the three gameplay tracks instead
    const char* clipName;
    bool loop;
    float volume;
};
const MusicRow kMusic[] = {
    {TT_CLIP(menuMusic), true, 0.7f},          {nullptr, nullptr, true, 0.5f},
    {TT_CLIP(otherMenuMusic), true, 1.0f},     {TT_CLIP(levelFailSound), false, 0.7f},
    {TT_CLIP(levelSuccessSound), false, 0.7f},
};
const MusicRow kGamePlayMusic[] = {
    {TT_CLIP(gamePlayMusic01), true, 0.5f},
    {TT_CLIP(gamePlayMusic02), true, 0.5f},
    {TT_CLIP(gamePlayMusic03), true, 0.5f},
};

// A voice-over row: clips numbered 1..N, for the male explorer and (where they differ) the female one.
struct VoiceClip {
    SoundManager::Clip SoundManager::*clip;
    const char* clipName;
};
struct VoiceRow {
    int count;          // 1: no draw
    VoiceClip male[5];  // or the only set, for rows that do not depend on the explorer
    VoiceClip female[5];
    float delay;
};
const VoiceRow kVoices[] = {
    {5,
     {{TT_CLIP(Merchant01VO)},
      {TT_CLIP(Merchant02VO)},
      {TT_CLIP(Merchant03VO)},
      {TT_CLIP(Merchant04VO)},
      {TT_CLIP(Merchant05VO)}},
     {},
     0.f},
    {3,
     {{TT_CLIP(PlayerIdle01VO)}, {TT_CLIP(PlayerIdle02VO)}, {TT_CLIP(PlayerIdle03VO)}},
     {{TT_CLIP(PlayerIdleFemale01VO)}, {TT_CLIP(PlayerIdleFemale02VO)}, {TT_CLIP(PlayerIdleFemale03VO)}},
     0.3f},
    {4,
     {{TT_CLIP(PlayerHurt01VO)},
      {TT_CLIP(PlayerHurt02VO)},
      {TT_CLIP(PlayerHurt03VO)},
      {TT_CLIP(PlayerHurt04VO)}},
     {{TT_CLIP(PlayerHurtFemale01VO)},
      {TT_CLIP(PlayerHurtFemale02VO)},
      {TT_CLIP(PlayerHurtFemale03VO)},
      {TT_CLIP(PlayerHurtFemale04VO)}},
     0.f},
    {3,
     {{TT_CLIP(PickItem01VO)}, {TT_CLIP(PickItem02VO)}, {TT_CLIP(PickItem03VO)}},
     {{TT_CLIP(PickItemFemale01VO)}, {TT_CLIP(PickItemFemale02VO)}, {TT_CLIP(PickItemFemale03VO)}},
     0.f},
    {1, {{TT_CLIP(Enemy01AttackVO)}}, {}, 0.f},
    {1, {{TT_CLIP(Enemy02AttackVO)}}, {}, 0.f},
    {1, {{TT_CLIP(Enemy03AttackVO)}}, {}, 0.f},
    {1, {{TT_CLIP(Enemy04AttackVO)}}, {}, 0.f},
};
constexpr int kVoiceCount = static_cast<int>(sizeof(kVoices) / sizeof(kVoices[0]));
#undef TT_CLIP

nlohmann::json clipField(const char* name) {
    return name ? nlohmann::json(name) : nlohmann::json(nullptr);
}

}  // namespace

void SoundManager::onCreate() {
    if (!soundManager) {
        soundManager = this;
    } else if (soundManager.get() != this) {
        engine().keepAcrossScenes(object());
        engine().destroy(object());
        return;
    }
    engine().keepAcrossScenes(object());
}

void SoundManager::start() {
    engine().keepAcrossScenes(object());
    if (AudioSource* music = MusicAudioSource.get()) music->setClip(menuMusic);
}

void SoundManager::PlaySound(int pSoundID) {
    const EffectRow* row = pSoundID >= 0 && pSoundID < kEffectCount ? &kEffects[pSoundID] : nullptr;
    engine().trace().record(GameEvents::kSound, [&] {
        return nlohmann::json{{"id", pSoundID}, {"clip", clipField(row ? row->clipName : nullptr)}};
    });
    AudioSource* effects = SoundAudioSource.get();
    if (effects) effects->setVolume(1.0f);
    if (!row) return;
    switch (row->atOnce) {
        case AtOnce::MuteMusic:
            if (AudioSource* music = MusicAudioSource.get()) music->setMute(true);
            break;
        case AtOnce::QuietSteps:
            if (effects) effects->setVolume(0.4f);
            break;
        case AtOnce::StopEffects:
            if (effects) effects->stop();
            break;
        case AtOnce::RunningSteps:
            if (effects) {
                effects->setVolume(0.7f);
                effects->setPitch(1.0f);
            }
            break;
        case AtOnce::SlowSteps:
            if (effects) effects->setPitch(0.5f);
            break;
        case AtOnce::Nothing:
            break;
    }
    if (row->clip) startSequence(PlaySoundWithDelay(this->*(row->clip), row->delay, row->loop, row->pitch));
}

platform::Sequence SoundManager::PlaySoundWithDelay(Clip pSound, float pDelay, bool pLooped, float pPitch) {
    co_await platform::waitSeconds(pDelay);
    AudioSource* effects = SoundAudioSource.get();
    if (!effects) co_return;
    effects->setClip(pSound);
    effects->setLoop(pLooped);
    effects->setPitch(pPitch);
    effects->play();
    engine().trace().record(GameEvents::kSoundPlay, [&] {
        return nlohmann::json{{"source", "sound"}, {"clip", pSound ? pSound->name() : ""}};
    });
}

void SoundManager::PlayMusic(int pMusicID) {
    const MusicRow* row = pMusicID >= 0 && pMusicID < 5 ? &kMusic[pMusicID] : nullptr;
    if (pMusicID == 1) {
        const int r = engine().random().range(0, 100000);
        row = &kGamePlayMusic[r % 3];
    }
    engine().trace().record(GameEvents::kMusic, [&] {
        return nlohmann::json{{"id", pMusicID}, {"clip", clipField(row ? row->clipName : nullptr)}};
    });
    if (!row) return;
    AudioSource* music = MusicAudioSource.get();
    if (!music) return;
    music->setMute(false);
    music->setClip(this->*(row->clip));
    music->setLoop(row->loop);
    music->setVolume(row->volume);
    music->play();
}

void SoundManager::PlayVoiceOverSound(int pSoundID) {
    if (pSoundID < 0 || pSoundID >= kVoiceCount) {
        engine().trace().record(GameEvents::kVoice, [&] {
            return nlohmann::json{{"id", pSoundID}, {"clip", nullptr}};
        });
        return;
    }
    const VoiceRow& row = kVoices[pSoundID];
    // Rows without female clips (the merchant, the enemies) do not depend on the explorer.
    const bool female = GameConstants::currentPlayer != 0 && row.female[0].clip != nullptr;
    const VoiceClip* set = female ? row.female : row.male;
    int index = 0;
    if (row.count > 1) index = engine().random().range(0, 10000) % row.count;
    const VoiceClip& chosen = set[index];
    engine().trace().record(GameEvents::kVoice, [&] {
        return nlohmann::json{{"id", pSoundID}, {"clip", chosen.clipName}};
    });
    startSequence(PlayVoiceOverSoundWithDelay(this->*(chosen.clip), row.delay, false, 1.0f));
}

platform::Sequence SoundManager::PlayVoiceOverSoundWithDelay(Clip pSound, float pDelay, bool pLooped,
                                                             float pPitch) {
    co_await platform::waitSeconds(pDelay);
    AudioSource* voice = VoiceOverAudioSource.get();
    if (!voice) co_return;
    voice->setClip(pSound);
    voice->setLoop(pLooped);
    voice->setPitch(pPitch);
    voice->play();
    engine().trace().record(GameEvents::kSoundPlay, [&] {
        return nlohmann::json{{"source", "voice"}, {"clip", pSound ? pSound->name() : ""}};
    });
    co_await platform::waitSeconds(pSound ? pSound->length() : 0.f);
}

void SoundManager::StopMusic() {
    SavedProgress::store(SavedProgress::MusicStatus, 1);
}

void SoundManager::StartMusic() {
    if (AudioSource* music = MusicAudioSource.get()) music->play();
    SavedProgress::store(SavedProgress::MusicStatus, 0);
}

void SoundManager::StopSound() {
    SavedProgress::store(SavedProgress::SoundStatus, 1);
}

void SoundManager::StartSound() {
    SavedProgress::store(SavedProgress::SoundStatus, 0);
}
