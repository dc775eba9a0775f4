// Audio sources on the null device (play positions move with game time) and the front end's mixer.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

// Half a second at 1000 samples per second: easy times to reason about.
ClipRef halfSecondClip() {
    return AudioClip::create("tone", std::vector<float>(500, 0.25f), 1000);
}

struct Rig {
    Engine engine;
    Object& object = engine.createObject("speaker");
    AudioSource& source = object.addComponent<AudioSource>();
    void run(int frames, double dt = 0.1) {
        for (int i = 0; i < frames; ++i) engine.frame(dt);
    }
};

}  // namespace

TEST(AudioSource, PlayPositionFollowsGameTimeAndPitch) {
    struct Case {
        float pitch;
        bool loop;
        int frames;  // of 0.1 s
        bool playing;
        float time;
    };
    const Case cases[] = {
        {1.f, false, 3, true, 0.3f},  // part way
        {1.f, false, 5, false, 0.f},  // reached its end: stopped, back at the start
        {2.f, false, 2, true, 0.4f},  // twice as fast through the clip
        {2.f, false, 3, false, 0.f}, {0.4f, false, 10, true, 0.4f},  // the slow footsteps
        {1.f, true, 7, true, 0.2f},                                  // a loop wraps and keeps playing
        {1.5f, true, 4, true, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pitch " << c.pitch << " loop " << c.loop << " frames " << c.frames);
        Rig rig;
        rig.source.setClip(halfSecondClip());
        rig.source.setPitch(c.pitch);
        rig.source.setLoop(c.loop);
        rig.source.play();
        rig.run(c.frames);
        EXPECT_EQ(rig.source.isPlaying(), c.playing);
        EXPECT_NEAR(rig.source.time(), c.time, 1e-4);
    }
}

TEST(AudioSource, PlayRestartsStopAndSwitchingOffSilence) {
    Rig rig;
    rig.source.play();  // no clip: nothing to play
    EXPECT_FALSE(rig.source.isPlaying());

    auto clip = halfSecondClip();
    rig.source.setClip(clip);
    rig.source.play();
    rig.run(3);
    rig.source.play();  // from the start again
    EXPECT_TRUE(rig.source.isPlaying());
    EXPECT_FLOAT_EQ(rig.source.time(), 0.f);
    rig.run(1);
    rig.source.setClip(clip);  // the same clip changes nothing
    EXPECT_TRUE(rig.source.isPlaying());
    rig.source.setClip(AudioClip::create("other", std::vector<float>(10, 0.f), 1000));
    EXPECT_FALSE(rig.source.isPlaying());

    rig.source.setClip(clip);
    rig.source.play();
    rig.source.stop();
    EXPECT_FALSE(rig.source.isPlaying());

    // A deactivated source falls silent, leaves the registry and cannot be started until it is back.
    rig.source.play();
    rig.object.setActive(false);
    EXPECT_FALSE(rig.source.isPlaying());
    EXPECT_TRUE(rig.engine.audio().sources().empty());
    rig.source.play();
    EXPECT_FALSE(rig.source.isPlaying());
    rig.object.setActive(true);
    ASSERT_EQ(rig.engine.audio().sources().size(), 1u);
    rig.engine.destroy(rig.object);
    EXPECT_TRUE(rig.engine.audio().sources().empty());
}

TEST(AudioSystem, MixesALoopingPitchedSourceWithVolumes) {
    Rig rig;
    // Four samples at 100 Hz, mixed at 100 Hz with pitch 0.5: every output sample moves half a sample.
    rig.source.setClip(AudioClip::create("ramp", {0.f, 0.2f, 0.4f, 0.6f}, 100));
    rig.source.setLoop(true);
    rig.source.setPitch(0.5f);
    rig.source.setVolume(0.5f);
    rig.engine.audio().setMasterVolume(0.5f);
    rig.source.play();

    // Between the last sample and the first, a loop blends back towards its start.
    const std::vector<float> once = {0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f};
    std::vector<float> expected;
    for (int r = 0; r < 2; ++r)
        for (float v : once) expected.push_back(v * 0.25f);

    // Rendered in two uneven pieces, as a front end queueing frame by frame would: no seam.
    std::vector<float> out(16, 9.f);
    rig.engine.audio().mix(out.data(), 5, 100);
    rig.engine.audio().mix(out.data() + 5, 11, 100);
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6) << "sample " << i;

    rig.source.setMute(true);
    rig.engine.audio().mix(out.data(), 16, 100);
    for (float v : out) EXPECT_EQ(v, 0.f);
}

TEST(AudioSystem, MixSumsSourcesLimitsAndLetsOneShotsEnd) {
    Engine engine;
    Object& o = engine.createObject("speakers");
    auto& a = o.addComponent<AudioSource>();
    auto& b = o.addComponent<AudioSource>();
    a.setClip(AudioClip::create("steady", std::vector<float>(4, 0.4f), 100));
    b.setClip(AudioClip::create("short", {0.2f, 0.2f}, 100));
    a.setLoop(true);
    a.play();
    b.play();
    std::vector<float> out(6);
    engine.audio().mix(out.data(), 6, 100);
    // 0.4 + 0.2; the one-shot ends after its last sample (blending to silence), the loop goes on.
    EXPECT_NEAR(out[0], 0.6f, 1e-6);
    EXPECT_NEAR(out[1], 0.6f, 1e-6);
    EXPECT_NEAR(out[2], 0.4f, 1e-6);
    EXPECT_NEAR(out[5], 0.4f, 1e-6);
    engine.audio().mix(out.data(), 6, 100);
    for (float v : out) EXPECT_NEAR(v, 0.4f, 1e-6);

    // A sum past full scale is held under the limiter's ceiling, on either side of zero.
    a.setClip(AudioClip::create("loud", {0.9f, -0.9f}, 100));
    b.setClip(AudioClip::create("louder", {0.9f, -0.9f}, 100));
    a.play();
    b.play();
    engine.audio().mix(out.data(), 2, 100);
    EXPECT_LT(out[0], AudioSystem::kLimiterCeiling);
    EXPECT_GT(out[1], -AudioSystem::kLimiterCeiling);
}

TEST(AudioSystem, AMutedChannelSilencesItsSourcesWhileTheyPlayOn) {
    Engine engine;
    Object& o = engine.createObject("speakers");
    auto& effect = o.addComponent<AudioSource>();
    auto& music = o.addComponent<AudioSource>();
    music.setChannel(AudioSource::Channel::Music);
    effect.setClip(AudioClip::create("effect", std::vector<float>(8, 0.1f), 100));
    music.setClip(AudioClip::create("music", std::vector<float>(8, 0.2f), 100));
    effect.setLoop(true);
    music.setLoop(true);
    effect.play();
    music.play();
    std::vector<float> out(4);
    engine.audio().setChannelMuted(AudioSource::Channel::Music, true);
    engine.audio().mix(out.data(), 4, 100);
    for (float v : out) EXPECT_NEAR(v, 0.1f, 1e-6);
    engine.audio().setChannelMuted(AudioSource::Channel::Music, false);
    engine.audio().setChannelMuted(AudioSource::Channel::Effects, true);
    engine.audio().mix(out.data(), 4, 100);
    for (float v : out) EXPECT_NEAR(v, 0.2f, 1e-6);
    // A copy keeps its channel.
    Object& copy = engine.instantiate(o);
    std::vector<AudioSource*> copied;
    copy.getComponentsInChildren(copied);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[1]->channel(), AudioSource::Channel::Music);
}
