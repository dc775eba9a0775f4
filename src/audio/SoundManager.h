// The game's one audio component: three sources (effects, music, voice-over), the clip bank, and the
// effect, music and voice-over requests (SoundIds.h) every other part of the game makes. It lives on an
// object of the start-up scene, survives every scene load and is reached through its static instance.
#pragma once

#include "audio/SoundIds.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

class SoundManager : public platform::ComponentOf<SoundManager> {
  public:
    using Clip = platform::ClipRef;

    // The one live instance; empty until the first manager is created.
    static inline platform::Ref<SoundManager> soundManager;
    static SoundManager* Instance() { return soundManager.get(); }

    // Sources, set in the scene.
    platform::Ref<platform::AudioSource> SoundAudioSource;
    platform::Ref<platform::AudioSource> MusicAudioSource;
    platform::Ref<platform::AudioSource> VoiceOverAudioSource;

    // The clip bank, set in the scene. An empty clip plays silence.
    Clip levelSuccessSound, levelFailSound, buttonClickSound, weaponHitSound1, weaponHitSound2,
        punchHitSound1, punchHitSound2, gotHitFemaleSound, gotHitSound, maleDeathSound, femaleDeathSound,
        enemyDeathSound01, enemyDeathSound02, enemyDeathSound03, treasureCollectionSound, footStepSound,
        coffinDestroySound, coffinStandOpenSound, coffinDownOpenSound, coinPickSound, hammerHitSound,
        healthItemPickSound, visibilityPickSound, itemsDroppedSound, thunderStormSound, swordOutSound,
        menuPlayerAppearenceSound, loadingSceneSound, coinsReducedSound, coinsDroppingSound;
    Clip PickItem01VO, PickItem02VO, PickItem03VO, PlayerHurt01VO, PlayerHurt02VO, PlayerHurt03VO,
        PlayerHurt04VO, PlayerIdle01VO, PlayerIdle02VO, PlayerIdle03VO;
    Clip PickItemFemale01VO, PickItemFemale02VO, PickItemFemale03VO, PlayerHurtFemale01VO,
        PlayerHurtFemale02VO, PlayerHurtFemale03VO, PlayerHurtFemale04VO, PlayerIdleFemale01VO,
        PlayerIdleFemale02VO, PlayerIdleFemale03VO;
    Clip Merchant01VO, Merchant02VO, Merchant03VO, Merchant04VO, Merchant05VO, Enemy01AttackVO,
        Enemy02AttackVO, Enemy03AttackVO, Enemy04AttackVO;
    Clip spiningSound, spingingFailed1Sound, spingingFailed2Sound, spingingSuccess1Sound,
        spingingSuccess2Sound;
    Clip menuMusic, gamePlayMusic01, gamePlayMusic02, gamePlayMusic03, otherMenuMusic;

    SoundManager();

    // The bank in steps (SoundBank): the clips the home scene opens with now, the rest a few each
    // frame from the next one on. A clip asked for before it is made finishes the bank first, so what
    // plays, and when, is as with the whole bank made at once.
    void fillBankOverFrames(bool heard);

    // The effect source's volume is reset at once, the effect's immediate change applies at once, and
    // its clip starts after the effect's delay.
    void PlaySound(SoundEffect pSound);
    // The music source is unmuted and restarted with the track's clip, loop and volume.
    void PlayMusic(Music pMusic);
    // The explorer's lines follow GameConstants::currentPlayer.
    void PlayVoiceOverSound(VoiceLine pLine);
    // The audio switches store their state ("MusicStatus", "SoundStatus": 1 off, 0 on) and silence or
    // restore the music or the effects and voice-over in the mixer; only StartMusic touches a source.
    // The mixer follows the stored keys from the manager's start on.
    void StopMusic();
    void StartMusic();
    void StopSound();
    void StartSound();

    // What the player hears now: the music, the effects and voice-over.
    bool musicOn();
    bool soundOn();

    platform::Sequence PlaySoundWithDelay(Clip pSound, float pDelay, bool pLooped, float pPitch);
    platform::Sequence PlayVoiceOverSoundWithDelay(Clip pSound, float pDelay, bool pLooped, float pPitch);

    void onCreate() override;
    void start() override;
    void update() override;
    void visitRefs(platform::RefVisitor& visitor) override {
        visitor(SoundAudioSource);
        visitor(MusicAudioSource);
        visitor(VoiceOverAudioSource);
    }

  private:
    // `field`'s clip, the bank finished first when it is still being made and this clip is not.
    const Clip& clip(Clip SoundManager::*field);

    bool bankPending_ = false;
    bool bankHeard_ = true;
};

// Requests through the live instance; a scene started without the start-up scene's services is silent.
inline void playSound(SoundEffect effect) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(effect);
}
inline void playMusic(Music music) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayMusic(music);
}
inline void playVoiceOver(VoiceLine line) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayVoiceOverSound(line);
}
