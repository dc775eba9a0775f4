// The sound manager: effect requests (immediate changes, delayed clips, overlaps), music choice and
// restart, voice lines by explorer, the audio switches and the one-instance rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundBank.h"
#include "audio/SoundClipFields.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "state/GameConstants.h"

using platform::AudioClip;
using platform::AudioSource;
using platform::Engine;
using platform::Object;

namespace {

// A scene object carrying a manager with its three sources, as the start-up scene builds it.
SoundManager& makeManager(Engine& engine, bool withClips = true) {
    // The third argument creates the object inactive. It is switched on only after the three
    // sources and the clips are in place, so the manager finds its fields filled when it starts.
    // The manager test of the music rows relies on this: the menu clip is already on the music
    // source after the first frame.
    Object& root = engine.createObject("SoundManager", nullptr, false);
    SoundManager& m = root.addComponent<SoundManager>();
    m.SoundAudioSource = engine.createObject("Effects", &root).addComponent<AudioSource>();
    m.MusicAudioSource = engine.createObject("Music", &root).addComponent<AudioSource>();
    m.VoiceOverAudioSource = engine.createObject("Voice", &root).addComponent<AudioSource>();
    // Each clip carries the name paired with its field, which lets a test tell from the source
    // alone which field was chosen. The constant level of 0.5 means a mix taken at any point of a
    // sounding clip has a peak to find. Without clips the fields stay null, for tests of a late or
    // missing bank.
    if (withClips)
        for (const auto& [field, name] : kSoundManagerClipFields)
            m.*field = AudioClip::create(name, std::vector<float>(2000, 0.5f), 1000);  // 2 s each
    root.setActive(true);
    return m;
}

// A source without a clip gives an empty string, so a comparison fails with a readable message
// instead of dereferencing null. The source reference itself must be set.
std::string clipOf(const platform::Ref<AudioSource>& source) {
    return source->clip() ? source->clip()->name() : "";
}

class SoundManagerTest : public ::testing::Test {
  protected:
    // The game constants are static and outlive a test. Restoring them on both sides keeps a
    // changed currentPlayer, as the voice test leaves behind, from reaching the next test.
    void SetUp() override { GameConstants::restoreStartValues(); }
    void TearDown() override { GameConstants::restoreStartValues(); }
    // Advances the engine in whole frames. The 1e-9 absorbs the rounding of the repeated addition,
    // so run(0.05) gives five frames and not a sixth; zero or a negative time runs none.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.frame(kFrame);
    }
    static constexpr double kFrame = 0.01;
    Engine engine;
};

// One expected effect. volumeAtOnce is checked straight after the request, while loop, pitch and
// clip are checked only once the delay has passed and the source is playing.
struct EffectCase {
    SoundEffect id;
    const char* clip;
    double delay;
    bool loop;
    float pitch;
    float volumeAtOnce;
};

}  // namespace

TEST_F(SoundManagerTest, EffectVolumeChangesAtOnceAndTheClipStartsAfterItsDelay) {
    SoundManager& m = makeManager(engine);
    // One frame lets the manager start before the first request; the other tests do the same.
    engine.frame(kFrame);
    const EffectCase cases[] = {
        {SoundEffect::ButtonClick, "buttonClickSound", 0, false, 1.f, 1.f},
        {SoundEffect::WeaponHit1, "weaponHitSound1", 0.2, false, 1.f, 1.f},
        {SoundEffect::GotHitFemale, "gotHitFemaleSound", 0.01, false, 1.f, 1.f},
        {SoundEffect::EnemyDeath4, "enemyDeathSound03", 0.2, false, 1.f, 1.f},
        {SoundEffect::FootSteps, "footStepSound", 0.2, true, 0.4f, 0.4f},
        {SoundEffect::HealthItemPick, "healthItemPickSound", 0.1, false, 1.f, 1.f},
        {SoundEffect::WheelSuccess2, "spingingSuccess2Sound", 0, false, 1.f, 1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("sound " + std::to_string(static_cast<int>(c.id)));
        // Puts the source into a state no row expects: stopped, no clip, and a volume of 0.25
        // where the rows want 1 or 0.4. Whatever is found afterwards must come from this row's
        // request and not from the one before.
        m.SoundAudioSource->stop();
        m.SoundAudioSource->setClip(nullptr);
        m.SoundAudioSource->setVolume(0.25f);
        m.PlaySound(c.id);
        EXPECT_FLOAT_EQ(m.SoundAudioSource->volume(), c.volumeAtOnce);
        EXPECT_FALSE(m.SoundAudioSource->isPlaying());  // even a zero delay waits for a later frame
        // Brackets the start time. For a delay of 0.2, 19 frames reach 0.19 s and the source must
        // still be silent; two more reach 0.21 s and it must play. Delays of 0 and 0.01 leave no
        // whole frame to check beforehand, so they go straight to the two frames.
        if (c.delay > kFrame) {
            run(c.delay - kFrame);
            EXPECT_FALSE(m.SoundAudioSource->isPlaying());
        }
        run(2 * kFrame);
        EXPECT_TRUE(m.SoundAudioSource->isPlaying());
        EXPECT_EQ(clipOf(m.SoundAudioSource), c.clip);
        EXPECT_EQ(m.SoundAudioSource->loop(), c.loop);
        EXPECT_FLOAT_EQ(m.SoundAudioSource->pitch(), c.pitch);
        run(0.3);  // nothing else pending
    }
}

// Delayed requests do not queue or cancel each other; each takes the source when its own delay
// ends. The hit is due at 0.01 s and the weapon at 0.2 s, so at 0.05 s the hit is on. At 0.25 s
// the weapon has replaced it, although the 2 s hit clip was far from over.
TEST_F(SoundManagerTest, ALaterShorterRequestPlaysFirstAndIsCutOff) {
    SoundManager& m = makeManager(engine);
    engine.frame(kFrame);
    m.PlaySound(SoundEffect::WeaponHit1);    // 0.2 s
    m.PlaySound(SoundEffect::GotHitFemale);  // 0.01 s
    run(0.05);
    EXPECT_EQ(clipOf(m.SoundAudioSource), "gotHitFemaleSound");
    run(0.2);
    EXPECT_EQ(clipOf(m.SoundAudioSource), "weaponHitSound1");
    EXPECT_TRUE(m.SoundAudioSource->isPlaying());
}

TEST_F(SoundManagerTest, StopSilencesAtOnceButLeavesPendingRequestsAlone) {
    SoundManager& m = makeManager(engine);
    engine.frame(kFrame);
    m.PlaySound(SoundEffect::FootSteps);
    run(0.25);
    ASSERT_TRUE(m.SoundAudioSource->isPlaying());
    // The coin is requested before the stop, so its clip appearing later shows that the stop acts
    // on the source and does not cancel waiting requests.
    m.PlaySound(SoundEffect::CoinPick);
    m.PlaySound(SoundEffect::StopEffects);
    EXPECT_FALSE(m.SoundAudioSource->isPlaying());
    EXPECT_FLOAT_EQ(m.SoundAudioSource->volume(), 1.f);
    run(0.25);
    EXPECT_EQ(clipOf(m.SoundAudioSource), "coinPickSound");
    EXPECT_FALSE(m.SoundAudioSource->loop());  // the footsteps stay silent after the coin
}

TEST_F(SoundManagerTest, IdsThatPlayNothing) {
    SoundManager& m = makeManager(engine);
    engine.frame(kFrame);
    // Expected state right after the request. A pitch of 0.9 is the value preset in the loop, so
    // it means the request left the pitch alone.
    struct Case {
        SoundEffect id;
        float volume, pitch;
        bool musicMuted;
    };
    // Even an id without any sound sets the volume to 1. The two step sounds only retune the
    // source: running gives volume 0.7 and pitch 1, slow steps give volume 1 and pitch 0.5. The
    // two level results mute the music.
    const Case cases[] = {
        {static_cast<SoundEffect>(39), 1.f, 0.9f, false},   {static_cast<SoundEffect>(-1), 1.f, 0.9f, false},
        {static_cast<SoundEffect>(1000), 1.f, 0.9f, false}, {SoundEffect::RunningFootSteps, 0.7f, 1.f, false},
        {SoundEffect::SlowSteps, 1.f, 0.5f, false},         {SoundEffect::LevelSuccess, 1.f, 0.9f, true},
        {SoundEffect::LevelFail, 1.f, 0.9f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("sound " + std::to_string(static_cast<int>(c.id)));
        m.MusicAudioSource->setMute(false);
        m.SoundAudioSource->setVolume(0.2f);
        m.SoundAudioSource->setPitch(0.9f);
        // The count is taken directly before the call and compared directly after it, with no
        // frame between, so sequences left from earlier rows cannot end in the meantime and blur
        // the difference. Only the two level results add a sequence.
        const size_t sequences = engine.sequences().liveCount();
        m.PlaySound(c.id);
        EXPECT_FLOAT_EQ(m.SoundAudioSource->volume(), c.volume);
        EXPECT_FLOAT_EQ(m.SoundAudioSource->pitch(), c.pitch);
        EXPECT_EQ(m.MusicAudioSource->mute(), c.musicMuted);
        EXPECT_EQ(engine.sequences().liveCount(),
                  sequences + (c.id == SoundEffect::LevelSuccess || c.id == SoundEffect::LevelFail ? 1 : 0));
        run(0.05);
    }
}

TEST_F(SoundManagerTest, UnassignedClipPlaysSilenceAndCutsOffWhatPlayed) {
    SoundManager& m = makeManager(engine);
    // The field is emptied on purpose. The button clip lasts 2 s and would still be playing about
    // 0.3 s after its request, so silence at the end can only come from the coin request taking
    // over the source.
    m.coinPickSound = nullptr;
    engine.frame(kFrame);
    m.PlaySound(SoundEffect::ButtonClick);
    run(0.05);
    ASSERT_TRUE(m.SoundAudioSource->isPlaying());
    m.PlaySound(SoundEffect::CoinPick);
    run(0.25);
    EXPECT_FALSE(m.SoundAudioSource->isPlaying());
}

TEST_F(SoundManagerTest, MusicRowsAndRestart) {
    SoundManager& m = makeManager(engine);
    engine.frame(kFrame);
    EXPECT_EQ(clipOf(m.MusicAudioSource), "menuMusic");  // set at start, not playing
    EXPECT_FALSE(m.MusicAudioSource->isPlaying());
    struct Case {
        Music id;
        const char* clip;
        bool loop;
        float volume;
    };
    const Case cases[] = {{Music::Menu, "menuMusic", true, 0.7f},
                          {Music::OtherMenu, "otherMenuMusic", true, 1.0f},
                          {Music::LevelFail, "levelFailSound", false, 0.7f},
                          {Music::LevelSuccess, "levelSuccessSound", false, 0.7f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("music " + std::to_string(static_cast<int>(c.id)));
        // Each row therefore begins with muted music, and the check on mute proves that PlayMusic
        // lifts it itself.
        m.PlaySound(SoundEffect::LevelSuccess);  // mutes the music
        m.PlayMusic(c.id);
        EXPECT_FALSE(m.MusicAudioSource->mute());
        EXPECT_EQ(clipOf(m.MusicAudioSource), c.clip);
        EXPECT_EQ(m.MusicAudioSource->loop(), c.loop);
        EXPECT_FLOAT_EQ(m.MusicAudioSource->volume(), c.volume);
        EXPECT_TRUE(m.MusicAudioSource->isPlaying());
        run(0.5);
    }
    // A track already playing starts again from the beginning.
    m.PlayMusic(Music::Menu);
    // Moves the track half a second in, so that a time of 0 after the second request shows a
    // restart and not a track that never advanced.
    run(0.5);
    m.PlayMusic(Music::Menu);
    EXPECT_FLOAT_EQ(m.MusicAudioSource->time(), 0.f);
    // Any other id leaves the music as it is.
    m.PlayMusic(static_cast<Music>(5));
    m.PlayMusic(static_cast<Music>(-1));
    EXPECT_EQ(clipOf(m.MusicAudioSource), "menuMusic");
}

TEST_F(SoundManagerTest, GameplayMusicDrawsAnewOnEveryRequest) {
    SoundManager& m = makeManager(engine);
    engine.frame(kFrame);
    std::set<std::string> tracks;
    for (int i = 0; i < 30; ++i) {
        // The draw is r in [0, 100000) from the game's one generator; the track is r mod 3.
        platform::Random copy = engine.random();
        const int r = copy.range(0, 100000);
        m.PlayMusic(Music::GamePlay);
        const char* expected[] = {"gamePlayMusic01", "gamePlayMusic02", "gamePlayMusic03"};
        EXPECT_EQ(clipOf(m.MusicAudioSource), expected[r % 3]);
        EXPECT_FLOAT_EQ(m.MusicAudioSource->volume(), 0.5f);
        EXPECT_TRUE(m.MusicAudioSource->loop());
        tracks.insert(clipOf(m.MusicAudioSource));
    }
    // Thirty requests must bring up all three tracks, so a choice stuck on one track fails here.
    EXPECT_EQ(tracks.size(), 3u);
}

TEST_F(SoundManagerTest, VoiceLinesFollowTheExplorer) {
    SoundManager& m = makeManager(engine);
    engine.frame(kFrame);
    // clips is the exact set of lines that may be heard for this explorer. Player 7 stands for an
    // index other than 0 and 1, and is expected to get the female lines.
    struct Case {
        VoiceLine id;
        int player;
        std::set<std::string> clips;
        double delay;
    };
    const Case cases[] = {
        {VoiceLine::PlayerHurt,
         0,
         {"PlayerHurt01VO", "PlayerHurt02VO", "PlayerHurt03VO", "PlayerHurt04VO"},
         0},
        {VoiceLine::PlayerHurt,
         1,
         {"PlayerHurtFemale01VO", "PlayerHurtFemale02VO", "PlayerHurtFemale03VO", "PlayerHurtFemale04VO"},
         0},
        {VoiceLine::PlayerPicksItem,
         7,
         {"PickItemFemale01VO", "PickItemFemale02VO", "PickItemFemale03VO"},
         0},
        {VoiceLine::PlayerIdle, 0, {"PlayerIdle01VO", "PlayerIdle02VO", "PlayerIdle03VO"}, 0.3},
        {VoiceLine::MerchantGreeting,
         1,
         {"Merchant01VO", "Merchant02VO", "Merchant03VO", "Merchant04VO", "Merchant05VO"},
         0},
        {VoiceLine::JackalAttack, 1, {"Enemy03AttackVO"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("voice " + std::to_string(static_cast<int>(c.id)) + " player " +
                     std::to_string(c.player));
        GameConstants::currentPlayer = c.player;
        std::set<std::string> heard;
        // The set must match exactly, so 40 requests have to bring up every variant and nothing
        // else. With an even draw among five merchant lines, a given one stays unheard with a
        // chance of 0.8 to the 40th power, about 0.00013.
        for (int i = 0; i < 40; ++i) {
            m.PlayVoiceOverSound(c.id);
            if (c.delay > 0) {
                run(c.delay - kFrame);
                // rfind with position 0 returns 0 only when the name begins with the prefix, so
                // this says the idle line has not started 0.29 s after the request. Two more
                // frames pass its 0.3 s delay.
                EXPECT_NE(clipOf(m.VoiceOverAudioSource).rfind("PlayerIdle", 0), 0u);
                m.VoiceOverAudioSource->setClip(nullptr);
            }
            run(2 * kFrame);
            heard.insert(clipOf(m.VoiceOverAudioSource));
            // Without this a request that started nothing would count the previous line again. An
            // empty source adds an empty name to the set, and the comparison fails.
            m.VoiceOverAudioSource->setClip(nullptr);
        }
        EXPECT_EQ(heard, c.clips);
    }
    // Ids outside the table do nothing.
    const size_t sequences = engine.sequences().liveCount();
    m.PlayVoiceOverSound(static_cast<VoiceLine>(8));
    m.PlayVoiceOverSound(static_cast<VoiceLine>(-1));
    EXPECT_EQ(engine.sequences().liveCount(), sequences);
}

TEST_F(SoundManagerTest, VoiceLineOverlapsEffectsAndMusicAndEndsWithItsClip) {
    SoundManager& m = makeManager(engine);
    engine.frame(kFrame);
    m.PlayMusic(Music::Menu);
    m.PlaySound(SoundEffect::ButtonClick);
    m.PlayVoiceOverSound(VoiceLine::MummyAttack);
    run(0.05);
    EXPECT_TRUE(m.MusicAudioSource->isPlaying());
    EXPECT_TRUE(m.SoundAudioSource->isPlaying());
    EXPECT_EQ(clipOf(m.VoiceOverAudioSource), "Enemy01AttackVO");
    // Taken while the line is still playing. By 2.15 s its sequence must have ended, and the
    // difference of exactly one also requires that no other sequence begins or ends in that span.
    const size_t running = engine.sequences().liveCount();
    run(2.1);  // the 2 s line is over, and so is its sequence
    EXPECT_FALSE(m.VoiceOverAudioSource->isPlaying());
    EXPECT_EQ(engine.sequences().liveCount(), running - 1);
}

TEST_F(SoundManagerTest, SwitchesStoreTheirKeysAndOnlyStartMusicTouchesASource) {
    SoundManager& m = makeManager(engine);
    engine.frame(kFrame);
    m.PlayMusic(Music::Menu);
    run(0.5);
    // The stored value is the reverse of the switch's name: 1 means off and 0 means on. Reading
    // with a default of -1 tells a missing key from both.
    m.StopMusic();
    EXPECT_TRUE(m.MusicAudioSource->isPlaying());
    EXPECT_EQ(engine.preferences().getInt("MusicStatus", -1), 1);
    m.StartMusic();
    EXPECT_FLOAT_EQ(m.MusicAudioSource->time(), 0.f);
    EXPECT_EQ(engine.preferences().getInt("MusicStatus", -1), 0);
    m.StopSound();
    EXPECT_EQ(engine.preferences().getInt("SoundStatus", -1), 1);
    // With the sound switched off the request still runs on its source; the switch acts on what is
    // heard, not on what is played.
    m.PlaySound(SoundEffect::ButtonClick);
    run(0.05);
    EXPECT_TRUE(m.SoundAudioSource->isPlaying());
    m.StartSound();
    EXPECT_EQ(engine.preferences().getInt("SoundStatus", -1), 0);
}

// What reaches the speaker: the loudest sample of a short mix.
static float loudest(Engine& engine) {
    // The rate of 1000 matches the test clips. Taking absolute values catches negative samples
    // too, so a result of exactly 0 means every sample of the buffer was silent, which is what the
    // run-time checks compare against.
    std::vector<float> out(200);
    engine.audio().mix(out.data(), static_cast<int>(out.size()), 1000);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    return peak;
}

TEST_F(SoundManagerTest, SwitchesSilenceTheirChannelInTheMixerAndAreReadBackAtStart) {
    struct Case {
        const char* name;
        int musicStatus;  // stored before the manager starts; -1 absent
        int soundStatus;
        bool musicHeard;
        bool soundHeard;
    };
    const Case cases[] = {
        {"fresh player", -1, -1, true, true},
        {"music off", 1, 0, false, true},
        {"sound off", 0, 1, true, false},
        {"both off", 1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An engine for each row keeps its preferences apart from the other rows. The keys must be
        // stored before the manager is made, because it reads them when it starts; with neither
        // stored, both channels are on.
        Engine e;
        if (c.musicStatus >= 0) e.preferences().setInt("MusicStatus", c.musicStatus);
        if (c.soundStatus >= 0) e.preferences().setInt("SoundStatus", c.soundStatus);
        SoundManager& m = makeManager(e);
        e.frame(kFrame);
        EXPECT_EQ(m.musicOn(), c.musicHeard);
        EXPECT_EQ(m.soundOn(), c.soundHeard);
        m.PlayMusic(Music::Menu);
        EXPECT_EQ(loudest(e) > 0.1f, c.musicHeard) << "music";
        // With the music out of the mix, the second peak belongs to the voice and the effect
        // alone. Both go through the sound switch: when it is off, either one leaking through
        // would raise the peak.
        m.MusicAudioSource->stop();
        m.PlayVoiceOverSound(VoiceLine::PlayerHurt);
        m.PlaySound(SoundEffect::ButtonClick);
        e.frame(kFrame);
        ASSERT_TRUE(m.SoundAudioSource->isPlaying());  // the request plays on, only unheard
        EXPECT_EQ(loudest(e) > 0.1f, c.soundHeard) << "effects and voice";
    }

    // Switching at run time: off silences at once, on brings it back; the keys follow.
    Engine e;
    SoundManager& m = makeManager(e);
    e.frame(kFrame);
    m.PlayMusic(Music::Menu);
    m.StopMusic();
    EXPECT_EQ(loudest(e), 0.f);
    m.StartMusic();
    EXPECT_GT(loudest(e), 0.1f);
    // The music has just been switched on again and would be heard in the next mix, hiding whether
    // the effect is silent.
    m.MusicAudioSource->stop();
    m.StopSound();
    m.PlaySound(SoundEffect::ButtonClick);
    e.frame(kFrame);
    EXPECT_EQ(loudest(e), 0.f);
    // No new request is made: the effect asked for while the sound was off is still running and
    // becomes audible as soon as the switch is back on.
    m.StartSound();
    EXPECT_GT(loudest(e), 0.1f);
    EXPECT_EQ(e.preferences().getInt("MusicStatus", -1), 0);
    EXPECT_EQ(e.preferences().getInt("SoundStatus", -1), 0);
}

TEST_F(SoundManagerTest, ASecondManagerRemovesItsOwnObjectAndTheFirstPlaysOnAcrossScenes) {
    engine.scenes().registerScene("First", [](platform::SceneBuild& b) { makeManager(b.engine()); });
    // This scene builds a manager of its own, without clips, so the first one meets a rival on
    // load. The floor is there to prove that the scene's other objects were really built.
    engine.scenes().registerScene("Later", [](platform::SceneBuild& b) {
        makeManager(b.engine(), false);
        b.engine().createObject("Floor");
    });
    engine.scenes().loadScene("First");
    engine.frame(kFrame);
    SoundManager* first = SoundManager::Instance();
    ASSERT_NE(first, nullptr);
    first->PlayMusic(Music::Menu);
    first->PlaySound(SoundEffect::ThunderStorm);  // 0.2 s: still pending when the scene changes
    run(0.1);
    engine.scenes().loadScene("Later");
    run(0.2);
    EXPECT_EQ(SoundManager::Instance(), first);
    EXPECT_NE(engine.find("Floor"), nullptr);
    int managers = 0;
    // makeManager puts the manager on an object without a parent, so looking through the roots
    // finds each one these scenes make.
    for (Object* o : engine.roots())
        if (o->getComponent<SoundManager>()) ++managers;
    EXPECT_EQ(managers, 1);
    EXPECT_TRUE(first->MusicAudioSource->isPlaying());
    // The music has run 0.1 s before the load and 0.2 s after it, about 0.3 s in all. A restart at
    // the load would leave it at 0.2 s at most, below the limit.
    EXPECT_GT(first->MusicAudioSource->time(), 0.25f);                // not restarted by the load
    EXPECT_EQ(clipOf(first->SoundAudioSource), "thunderStormSound");  // the delayed effect survived
}

TEST_F(SoundManagerTest, EveryRequestIsTracedWithItsKindAndId) {
    SoundManager& m = makeManager(engine);
    engine.frame(kFrame);
    // Switched on after the first frame, just before the requests under test. No frame runs before
    // the events are read, so the effect's clip name is traced at the request and not when its
    // delay ends. An id without a sound is traced too, with a null clip, written here as a dash.
    engine.trace().setKeepInMemory(true);
    m.PlaySound(SoundEffect::CoinPick);
    m.PlaySound(static_cast<SoundEffect>(99));
    m.PlayMusic(Music::LevelSuccess);
    m.PlayVoiceOverSound(VoiceLine::WitchAttack);
    std::vector<std::string> seen;
    for (const auto& e : engine.trace().events())
        if (e.kind == "sound" || e.kind == "music" || e.kind == "voice")
            seen.push_back(e.kind + ":" + std::to_string(e.data["id"].get<int>()) + ":" +
                           (e.data["clip"].is_null() ? "-" : e.data["clip"].get<std::string>()));
    EXPECT_EQ(seen, (std::vector<std::string>{"sound:20:coinPickSound", "sound:99:-",
                                              "music:4:levelSuccessSound", "voice:5:Enemy02AttackVO"}));
}

// The start-up scene has the bank made over the frames after it. A clip asked for before its turn is
// made at once, with the rest of the bank: what plays, and when, is as with the whole bank made first.
TEST_F(SoundManagerTest, ABankMadeOverFramesHasEveryClipReadyWhenAskedFor) {
    // One way of asking for a clip. The member pointer names the source on which that clip must
    // turn up, so effects, music and voice share the same checks.
    struct Ask {
        const char* what;
        void (*ask)(SoundManager&);
        platform::Ref<AudioSource> SoundManager::*source;
        const char* clip;
    };
    const Ask asks[] = {
        {"an effect", [](SoundManager& m) { m.PlaySound(SoundEffect::WheelSuccess2); },
         &SoundManager::SoundAudioSource, "spingingSuccess2Sound"},
        {"music", [](SoundManager& m) { m.PlayMusic(Music::OtherMenu); }, &SoundManager::MusicAudioSource,
         "otherMenuMusic"},
        {"a voice", [](SoundManager& m) { m.PlayVoiceOverSound(VoiceLine::MummyAttack); },
         &SoundManager::VoiceOverAudioSource, "Enemy01AttackVO"},
    };
    for (const Ask& a : asks) {
        SCOPED_TRACE(a.what);
        SoundManager& m = makeManager(engine, false);
        m.fillBankOverFrames(false);  // silent clips: the same names and lengths, quick to make
        engine.frame(kFrame);
        // Asked a single frame after the filling began. The checks below want the requested clip
        // on its source and also every other field filled, since one early request completes the
        // whole bank.
        a.ask(m);
        engine.frame(kFrame);
        EXPECT_EQ(clipOf(m.*(a.source)), a.clip);
        for (const auto& [field, name] : kSoundManagerClipFields) EXPECT_TRUE(m.*field) << name;
        // The old manager has to be gone before the next row makes its own, because a second
        // manager removes its own object while the first lives.
        engine.destroy(m.object());
        engine.frame(kFrame);
    }
    // Asked for nothing, the bank is whole a few dozen frames on.
    SoundManager& m = makeManager(engine, false);
    m.fillBankOverFrames(false);
    // The call only begins the work: a field is still empty right after it. The 50 frames that
    // follow must fill the rest without any request.
    EXPECT_FALSE(m.gamePlayMusic03);
    run(0.5);
    for (const auto& [field, name] : kSoundManagerClipFields) EXPECT_TRUE(m.*field) << name;
}
