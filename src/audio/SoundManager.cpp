/*
 * Turns numbered requests for effects, music and voice lines into changes on three audio sources.
 * A request's number indexes a constant table whose row names the bank clip and how to play it;
 * the request is traced, then effects and voice lines wait out the row's delay in a sequence
 * before they play, while music starts within the call. Clips are read through clip(), which
 * finishes a bank still being built by update() when the wanted one is missing. The on/off
 * switches work separately, on mixer channels, and are stored so that start() can restore them.
 */
#include "audio/SoundManager.h"

#include <iterator>
#include <nlohmann/json.hpp>

#include "audio/SoundBank.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/GameConstants.h"
#include "state/GameEvents.h"
#include "state/SavedProgress.h"

using platform::AudioSource;

namespace {

// Row i of a table is the request whose number is i.
template <class Row, size_t N>
constexpr bool rowsInOrder(const Row (&rows)[N]) {
    // Runs at compile time in the static_asserts below. A row placed out of turn, say id 5 at
    // index 4, makes the build fail instead of letting a request play its neighbour's clip.
    for (size_t i = 0; i < N; ++i)
        if (static_cast<size_t>(rows[i].id) != i) return false;
    return true;
}

// What an effect request changes at once, before its clip's delay.
enum class AtOnce { Nothing, MuteMusic, QuietSteps, StopEffects, RunningSteps, SlowSteps };

// One effect's playback settings. The atOnce change is applied during the request, while loop and
// pitch reach the source only when the clip starts, after the delay.
struct EffectRow {
    SoundEffect id;
    SoundManager::Clip SoundManager::*clip;  // null: the effect plays nothing
    // The bank field's name as text, written to the trace; null together with clip.
    const char* clipName;
    // Seconds between the request and the start of the clip.
    float delay;
    bool loop;
    float pitch;
    AtOnce atOnce;
};

// Expands to two initializers, the member pointer and the same field's name as a string, so the
// name in the trace cannot drift from the clip that plays. It fills two neighbouring members,
// which is why clip and clipName must stay next to each other in the row types.
#define TT_CLIP(field) &SoundManager::field, #field
constexpr EffectRow kEffects[] = {
    {SoundEffect::ButtonClick, TT_CLIP(buttonClickSound), 0.f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::LevelSuccess, TT_CLIP(levelSuccessSound), 0.f, false, 1.f, AtOnce::MuteMusic},
    {SoundEffect::LevelFail, TT_CLIP(levelFailSound), 0.f, false, 1.f, AtOnce::MuteMusic},
    {SoundEffect::WeaponHit1, TT_CLIP(weaponHitSound1), 0.2f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::WeaponHit2, TT_CLIP(weaponHitSound2), 0.2f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::PunchHit1, TT_CLIP(punchHitSound1), 0.2f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::PunchHit2, TT_CLIP(punchHitSound2), 0.2f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::GotHitFemale, TT_CLIP(gotHitFemaleSound), 0.01f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::GotHit, TT_CLIP(gotHitSound), 0.01f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::MaleDeath, TT_CLIP(maleDeathSound), 0.01f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::FemaleDeath, TT_CLIP(femaleDeathSound), 0.01f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::EnemyDeath1, TT_CLIP(enemyDeathSound01), 0.2f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::EnemyDeath2, TT_CLIP(enemyDeathSound02), 0.2f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::EnemyDeath3, TT_CLIP(enemyDeathSound03), 0.2f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::EnemyDeath4, TT_CLIP(enemyDeathSound03), 0.2f, false, 1.f,
     AtOnce::Nothing},  // EnemyDeath3's clip
    {SoundEffect::TreasureCollection, TT_CLIP(treasureCollectionSound), 0.2f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::FootSteps, TT_CLIP(footStepSound), 0.2f, true, 0.4f, AtOnce::QuietSteps},  // looping walk
    {SoundEffect::CoffinDestroy, TT_CLIP(coffinDestroySound), 0.2f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::CoffinStandOpen, TT_CLIP(coffinStandOpenSound), 0.2f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::CoffinDownOpen, TT_CLIP(coffinDownOpenSound), 0.2f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::CoinPick, TT_CLIP(coinPickSound), 0.2f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::HammerHit, TT_CLIP(hammerHitSound), 0.01f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::HealthItemPick, TT_CLIP(healthItemPickSound), 0.1f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::VisibilityPick, TT_CLIP(visibilityPickSound), 0.2f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::ItemsDropped, TT_CLIP(itemsDroppedSound), 0.2f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::ThunderStorm, TT_CLIP(thunderStormSound), 0.2f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::MenuPlayerAppearance, TT_CLIP(menuPlayerAppearenceSound), 0.f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::StopEffects, nullptr, nullptr, 0.f, false, 1.f, AtOnce::StopEffects},  // steps stop
    {SoundEffect::RunningFootSteps, nullptr, nullptr, 0.f, false, 1.f,
     AtOnce::RunningSteps},  // walk turns to run
    {SoundEffect::SwordOut, TT_CLIP(swordOutSound), 0.f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::SlowSteps, nullptr, nullptr, 0.f, false, 1.f, AtOnce::SlowSteps},
    {SoundEffect::LoadingScene, TT_CLIP(loadingSceneSound), 0.f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::CoinsReduced, TT_CLIP(coinsReducedSound), 0.f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::CoinsDropping, TT_CLIP(coinsDroppingSound), 0.f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::WheelSpinning, TT_CLIP(spiningSound), 0.f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::WheelFailed1, TT_CLIP(spingingFailed1Sound), 0.f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::WheelFailed2, TT_CLIP(spingingFailed2Sound), 0.f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::WheelSuccess1, TT_CLIP(spingingSuccess1Sound), 0.f, false, 1.f, AtOnce::Nothing},
    {SoundEffect::WheelSuccess2, TT_CLIP(spingingSuccess2Sound), 0.f, false, 1.f, AtOnce::Nothing},
};
constexpr int kEffectCount = static_cast<int>(std::size(kEffects));
// PlaySound indexes the table by the enum's number, so order and size both matter: the last number
// is 38, hence 39 rows. An effect added after WheelSuccess2 needs its own row, and this check must
// then name the new last effect.
static_assert(rowsInOrder(kEffects) && kEffectCount == static_cast<int>(SoundEffect::WheelSuccess2) + 1);

struct MusicRow {
    Music id;
    SoundManager::Clip SoundManager::*clip;  // GamePlay draws one of the three gameplay tracks instead
    const char* clipName;
    bool loop;
    float volume;
};
constexpr MusicRow kMusic[] = {
    {Music::Menu, TT_CLIP(menuMusic), true, 0.7f},
    {Music::GamePlay, nullptr, nullptr, true, 0.5f},
    {Music::OtherMenu, TT_CLIP(otherMenuMusic), true, 1.0f},
    {Music::LevelFail, TT_CLIP(levelFailSound), false, 0.7f},
    {Music::LevelSuccess, TT_CLIP(levelSuccessSound), false, 0.7f},
};
// PlayMusic compares the request with this count before indexing; a number outside it gets no row
// and is only traced.
constexpr int kMusicCount = static_cast<int>(std::size(kMusic));
static_assert(rowsInOrder(kMusic));
// The candidates PlayMusic draws from in place of the GamePlay row above. All share one id, so
// rowsInOrder does not apply here, and the loop flag and volume used are those of the drawn row.
constexpr MusicRow kGamePlayMusic[] = {
    {Music::GamePlay, TT_CLIP(gamePlayMusic01), true, 0.5f},
    {Music::GamePlay, TT_CLIP(gamePlayMusic02), true, 0.5f},
    {Music::GamePlay, TT_CLIP(gamePlayMusic03), true, 0.5f},
};

// A voice-over row: clips numbered 1..N, for the male explorer and (where they differ) the female one.
struct VoiceClip {
    SoundManager::Clip SoundManager::*clip;
    const char* clipName;
};
struct VoiceRow {
    VoiceLine id;
    // Must not exceed 5 or the number of clips filled in below, since the draw picks an index from
    // 0 to count - 1 and the slots after the filled ones hold null pointers.
    int count;          // 1: no draw
    VoiceClip male[5];  // or the only set, for rows that do not depend on the explorer
    // Left empty, its pointers are all null, which PlayVoiceOverSound reads from slot 0 as a line
    // that is the same for both explorers. A filled set needs as many clips as the male one,
    // because both share count.
    VoiceClip female[5];
    float delay;
};
constexpr VoiceRow kVoices[] = {
    {VoiceLine::MerchantGreeting,
     5,
     {{TT_CLIP(Merchant01VO)},
      {TT_CLIP(Merchant02VO)},
      {TT_CLIP(Merchant03VO)},
      {TT_CLIP(Merchant04VO)},
      {TT_CLIP(Merchant05VO)}},
     {},
     0.f},
    {VoiceLine::PlayerIdle,
     3,
     {{TT_CLIP(PlayerIdle01VO)}, {TT_CLIP(PlayerIdle02VO)}, {TT_CLIP(PlayerIdle03VO)}},
     {{TT_CLIP(PlayerIdleFemale01VO)}, {TT_CLIP(PlayerIdleFemale02VO)}, {TT_CLIP(PlayerIdleFemale03VO)}},
     0.3f},
    {VoiceLine::PlayerHurt,
     4,
     {{TT_CLIP(PlayerHurt01VO)},
      {TT_CLIP(PlayerHurt02VO)},
      {TT_CLIP(PlayerHurt03VO)},
      {TT_CLIP(PlayerHurt04VO)}},
     {{TT_CLIP(PlayerHurtFemale01VO)},
      {TT_CLIP(PlayerHurtFemale02VO)},
      {TT_CLIP(PlayerHurtFemale03VO)},
      {TT_CLIP(PlayerHurtFemale04VO)}},
     0.f},
    {VoiceLine::PlayerPicksItem,
     3,
     {{TT_CLIP(PickItem01VO)}, {TT_CLIP(PickItem02VO)}, {TT_CLIP(PickItem03VO)}},
     {{TT_CLIP(PickItemFemale01VO)}, {TT_CLIP(PickItemFemale02VO)}, {TT_CLIP(PickItemFemale03VO)}},
     0.f},
    {VoiceLine::MummyAttack, 1, {{TT_CLIP(Enemy01AttackVO)}}, {}, 0.f},
    {VoiceLine::WitchAttack, 1, {{TT_CLIP(Enemy02AttackVO)}}, {}, 0.f},
    {VoiceLine::JackalAttack, 1, {{TT_CLIP(Enemy03AttackVO)}}, {}, 0.f},
    {VoiceLine::GolemAttack, 1, {{TT_CLIP(Enemy04AttackVO)}}, {}, 0.f},
};
constexpr int kVoiceCount = static_cast<int>(std::size(kVoices));
static_assert(rowsInOrder(kVoices));
#undef TT_CLIP

nlohmann::json clipField(const char* name) {
    // A null name is turned into a JSON null explicitly, because building a JSON string from a
    // null character pointer is undefined behaviour.
    return name ? nlohmann::json(name) : nlohmann::json(nullptr);
}

// What the switches leave audible: a channel whose key holds 1 (off) is silenced in the mixer.
void silenceChannel(platform::Engine& engine, AudioSource::Channel channel, bool off) {
    engine.audio().setChannelMuted(channel, off);
}

}  // namespace

// The clips the bank makes a frame while it is being made in steps: the longest (a music loop) takes
// a few milliseconds in the browser.
constexpr int kClipsPerFrame = 2;

SoundManager::SoundManager() {
    // update() carries the bank's steps, so the component asks for the update tick.
    setTicks(platform::tick::kUpdate);
}

void SoundManager::fillBankOverFrames(bool heard) {
    // The first clips are made within this call. The pending flag is raised afterwards, and from
    // then on update() and clip() know that the rest is still owed.
    SoundBank::fillFirst(*this, heard);
    bankHeard_ = heard;
    bankPending_ = true;
}

void SoundManager::update() {
    // fillMore returns true while clips remain, so the flag drops by itself with the last batch
    // and later frames do nothing here.
    if (bankPending_) bankPending_ = SoundBank::fillMore(*this, bankHeard_, kClipsPerFrame);
}

const SoundManager::Clip& SoundManager::clip(Clip SoundManager::*field) {
    // Both conditions matter: once the bank is no longer pending, an empty field is handed back as
    // it is, and while it is pending, a clip already made does not force the rest to be built.
    if (bankPending_ && !(this->*field)) {
        SoundBank::fill(*this, bankHeard_);
        // Stops update() from asking for further steps after the whole bank has been made here.
        bankPending_ = false;
    }
    return this->*field;
}

void SoundManager::onCreate() {
    if (!soundManager) {
        soundManager = this;
    } else if (soundManager.get() != this) {
        // A second manager, as when the start-up scene loads again, is destroyed and leaves the
        // static instance pointing at the first one.
        engine().keepAcrossScenes(object());
        engine().destroy(object());
        return;
    }
    engine().keepAcrossScenes(object());
}

void SoundManager::start() {
    engine().keepAcrossScenes(object());
    if (AudioSource* music = MusicAudioSource.get()) {
        // Only loads the menu track; nothing plays until PlayMusic or StartMusic is called.
        music->setClip(clip(&SoundManager::menuMusic));
        music->setChannel(AudioSource::Channel::Music);
    }
    // The switches as the player last left them.
    const platform::PreferenceStore& prefs = engine().preferences();
    // A key never stored reads as 0, so both switches are on at first; only the value 1 silences a
    // channel.
    silenceChannel(engine(), AudioSource::Channel::Music, prefs.getInt(SavedProgress::MusicStatus, 0) == 1);
    silenceChannel(engine(), AudioSource::Channel::Effects, prefs.getInt(SavedProgress::SoundStatus, 0) == 1);
}

bool SoundManager::musicOn() {
    // Reads the mixer channel, not the source's own mute. After the LevelFail effect has muted the
    // music source, this still reports the music as on.
    return !engine().audio().channelMuted(AudioSource::Channel::Music);
}

bool SoundManager::soundOn() {
    return !engine().audio().channelMuted(AudioSource::Channel::Effects);
}

void SoundManager::PlaySound(SoundEffect pSound) {
    const int pSoundID = static_cast<int>(pSound);
    // A number outside the table gives a null row: the request is still traced, with a null clip,
    // and the effect volume is still reset before the function returns.
    const EffectRow* row = pSoundID >= 0 && pSoundID < kEffectCount ? &kEffects[pSoundID] : nullptr;
    engine().trace().record(GameEvents::kSound, [&] {
        return nlohmann::json{{"id", pSoundID}, {"clip", clipField(row ? row->clipName : nullptr)}};
    });
    AudioSource* effects = SoundAudioSource.get();
    // Undoes the 0.4 or 0.7 that a steps request left on the shared source, which would otherwise
    // carry over to the next effect. It must come before the switch, which may lower the volume
    // again.
    if (effects) effects->setVolume(1.0f);
    if (!row) return;
    switch (row->atOnce) {
        case AtOnce::MuteMusic:
            // Mutes the source itself and leaves the player's stored switch alone. PlayMusic lifts
            // this mute, so a track meant to be heard after a level-end effect has to be requested
            // after it.
            if (AudioSource* music = MusicAudioSource.get()) music->setMute(true);
            break;
        case AtOnce::QuietSteps:
            // For FootSteps the volume drops to 0.4 now; 0.2 seconds later the clip starts, looped
            // at pitch 0.4.
            if (effects) effects->setVolume(0.4f);
            break;
        case AtOnce::StopEffects:
            if (effects) effects->stop();
            break;
        case AtOnce::RunningSteps:
            if (effects) {
                // This row has no clip, so whatever the source is already playing goes on, louder
                // than the walk and at normal pitch.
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
    // The clip is looked up now rather than after the delay, so a bank still being built is
    // finished at the request and not when the sound is due.
    if (row->clip) startSequence(PlaySoundWithDelay(clip(row->clip), row->delay, row->loop, row->pitch));
}

// The clip is taken by value because a coroutine keeps its parameters across the wait, whereas a
// reference would depend on the caller's object.
platform::Sequence SoundManager::PlaySoundWithDelay(Clip pSound, float pDelay, bool pLooped, float pPitch) {
    co_await platform::waitSeconds(pDelay);
    // Fetched after the wait, so a source that went away in the meantime ends the sequence
    // quietly. All effects share this source, and the sequence that resumes last decides its clip,
    // loop and pitch.
    AudioSource* effects = SoundAudioSource.get();
    if (!effects) co_return;
    effects->setClip(pSound);
    effects->setLoop(pLooped);
    effects->setPitch(pPitch);
    effects->play();
    // Marks the moment the clip starts, separate from the request's own record, which was written
    // before the delay.
    engine().trace().record(GameEvents::kSoundPlay, [&] {
        return nlohmann::json{{"source", "sound"}, {"clip", pSound ? pSound->name() : ""}};
    });
}

void SoundManager::PlayMusic(Music pMusic) {
    const int pMusicID = static_cast<int>(pMusic);
    const MusicRow* row = pMusicID >= 0 && pMusicID < kMusicCount ? &kMusic[pMusicID] : nullptr;
    if (pMusic == Music::GamePlay) {
        // Drawn before the source is checked, so the random generator advances equally with or
        // without a music source. A draw of 7 gives 7 % 3 = 1, which is gamePlayMusic02.
        const int r = engine().random().range(0, 100000);
        row = &kGamePlayMusic[r % 3];
    }
    engine().trace().record(GameEvents::kMusic, [&] {
        return nlohmann::json{{"id", pMusicID}, {"clip", clipField(row ? row->clipName : nullptr)}};
    });
    if (!row) return;
    AudioSource* music = MusicAudioSource.get();
    if (!music) return;
    // Lifts the mute that a LevelSuccess or LevelFail effect put on the source; the player's music
    // switch acts on the channel and still holds.
    music->setMute(false);
    music->setClip(clip(row->clip));
    music->setLoop(row->loop);
    music->setVolume(row->volume);
    music->play();
}

void SoundManager::PlayVoiceOverSound(VoiceLine pLine) {
    const int pSoundID = static_cast<int>(pLine);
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
    // Rows with a single clip skip the draw and leave the random generator untouched. For
    // PlayerIdle, with three clips, a draw of 7 gives index 1, the clip numbered 02.
    if (row.count > 1) index = engine().random().range(0, 10000) % row.count;
    const VoiceClip& chosen = set[index];
    engine().trace().record(GameEvents::kVoice, [&] {
        return nlohmann::json{{"id", pSoundID}, {"clip", chosen.clipName}};
    });
    startSequence(PlayVoiceOverSoundWithDelay(clip(chosen.clip), row.delay, false, 1.0f));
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
    // Keeps the sequence running for the clip's length after playback starts, unlike the effect
    // sequence, which ends at once; an empty clip adds no time.
    co_await platform::waitSeconds(pSound ? pSound->length() : 0.f);
}

void SoundManager::StopMusic() {
    // Stored as well as applied, so start() finds the same choice on the next run. The source is
    // not stopped, only its channel silenced.
    SavedProgress::store(SavedProgress::MusicStatus, 1);
    silenceChannel(engine(), AudioSource::Channel::Music, true);
}

void SoundManager::StartMusic() {
    if (AudioSource* music = MusicAudioSource.get()) music->play();
    SavedProgress::store(SavedProgress::MusicStatus, 0);
    silenceChannel(engine(), AudioSource::Channel::Music, false);
}

void SoundManager::StopSound() {
    SavedProgress::store(SavedProgress::SoundStatus, 1);
    silenceChannel(engine(), AudioSource::Channel::Effects, true);
}

void SoundManager::StartSound() {
    SavedProgress::store(SavedProgress::SoundStatus, 0);
    silenceChannel(engine(), AudioSource::Channel::Effects, false);
}
