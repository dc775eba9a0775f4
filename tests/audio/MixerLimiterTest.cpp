// The mixer's limiter on the game's own sounds: a level's music under a flurry of hits and pick-ups adds
// up past full scale; what reaches the speaker never does, and the quiet stretches pass unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/SoundBank.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

using platform::AudioSource;
using platform::AudioSystem;
using platform::Engine;

namespace {

constexpr int kRate = 22050;

// Two seconds of play as the speaker gets it, mixed at `master`: the gameplay music on its source, hits
// and a coin shower landing on the effects source and a cry on the voice source, 20 ms pieces at a time.
std::vector<float> recording(float master) {
    Engine engine;
    platform::Object& o = engine.createObject("SoundManager");
    SoundManager& bank = o.addComponent<SoundManager>();
    SoundBank::fill(bank);
    auto& music = engine.createObject("Music", &o).addComponent<AudioSource>();
    auto& effects = engine.createObject("Effects", &o).addComponent<AudioSource>();
    auto& accent = engine.createObject("Accent", &o).addComponent<AudioSource>();
    auto& voice = engine.createObject("Voice", &o).addComponent<AudioSource>();
    music.setChannel(AudioSource::Channel::Music);
    music.setClip(bank.gamePlayMusic02);
    music.setLoop(true);
    music.setVolume(0.5f);
    music.play();
    engine.audio().setMasterVolume(master);

    std::vector<float> out;
    std::vector<float> piece(kRate / 50);
    for (int step = 0; step < 100; ++step) {
        // A still stretch first, then a fight: a hit every 0.3 s, the treasure's bells and a cry over it.
        if (step >= 40 && step % 15 == 10) {
            effects.setClip(step % 30 == 10 ? bank.weaponHitSound1 : bank.punchHitSound2);
            effects.play();
        }
        if (step == 55) {
            accent.setClip(bank.treasureCollectionSound);
            accent.play();
        }
        if (step == 50) {
            voice.setClip(bank.PlayerHurt02VO);
            voice.play();
        }
        engine.audio().mix(piece.data(), static_cast<int>(piece.size()), kRate);
        out.insert(out.end(), piece.begin(), piece.end());
        engine.frame(0.02);
    }
    return out;
}

}  // namespace

TEST(MixerLimiter, TheGamesLoudestMomentsStayUnderFullScaleAndQuietOnesPassUnchanged) {
    // At a quarter of the volume the limiter never acts: four times that is what the sources add up to.
    const std::vector<float> quiet = recording(0.25f);
    const std::vector<float> heard = recording(1.f);
    ASSERT_EQ(quiet.size(), heard.size());
    float summed = 0, loudest = 0;
    for (size_t i = 0; i < heard.size(); ++i) {
        summed = std::max(summed, 4 * std::abs(quiet[i]));
        loudest = std::max(loudest, std::abs(heard[i]));
    }
    ASSERT_GT(summed, 1.f) << "the fight should add up past full scale";
    EXPECT_LE(loudest, AudioSystem::kLimiterCeiling);
    EXPECT_GT(loudest, AudioSystem::kLimiterThreshold);  // limited, not squashed

    // The still stretch before the fight is the music alone, as loud as it was.
    const size_t stillEnd = static_cast<size_t>(0.8 * kRate);
    float stillPeak = 0;
    for (size_t i = 0; i < stillEnd; ++i) {
        stillPeak = std::max(stillPeak, std::abs(heard[i]));
        ASSERT_NEAR(heard[i], 4 * quiet[i], 1e-5f) << "sample " << i;
    }
    EXPECT_GT(stillPeak, 0.05f);
}

TEST(MixerLimiter, APeakPullsTheGainDownAtOnceAndItComesBackSmoothly) {
    Engine engine;
    platform::Object& o = engine.createObject("speaker");
    auto& tone = o.addComponent<AudioSource>();
    auto& burst = o.addComponent<AudioSource>();
    tone.setClip(platform::AudioClip::create("tone", std::vector<float>(1000, 0.5f), 1000));
    tone.setLoop(true);
    burst.setClip(platform::AudioClip::create("burst", std::vector<float>(10, 0.9f), 1000));
    tone.play();
    burst.play();
    std::vector<float> out(1000);
    engine.audio().mix(out.data(), 1000, 1000);
    // 1.4 bent under the ceiling at once, then the tone's 0.5 comes back without a step.
    EXPECT_LT(out[0], AudioSystem::kLimiterCeiling);
    EXPECT_GT(out[0], AudioSystem::kLimiterThreshold);
    for (size_t i = 12; i < out.size(); ++i) {
        EXPECT_LE(out[i], 0.5f + 1e-6f);
        EXPECT_GE(out[i], out[i - 1] - 1e-6f) << "the gain only recovers after the peak, sample " << i;
        EXPECT_LT(out[i] - out[i - 1], 0.01f) << "no step, sample " << i;
    }
    EXPECT_NEAR(out.back(), 0.5f, 0.01f);
    engine.audio().mix(out.data(), 1000, 1000);
    EXPECT_FLOAT_EQ(out.back(), 0.5f);  // back at rest: unchanged
}
