// Animation player: the "is playing" rules of the wrap modes across cross-fades, keyframes moving a
// model's parts at frame step 7, blending by weight, unknown clips, and registration with the system.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

using namespace platform;

namespace {
constexpr double kFrame = 1.0 / 64;

void run(Engine& e, double seconds) {
    const long frames = std::lround(seconds / kFrame);
    for (long i = 0; i < frames; ++i) e.frame(kFrame);
}

// A model with a part two levels down, as a character's fist sits under its arm.
struct Model {
    Object& root;
    Object& fist;
    AnimationPlayer& player;
};

Model makeModel(Engine& engine, Object* parent = nullptr) {
    Object& root = engine.createObject("Model", parent);
    Object& arm = engine.createObject("Arm", &root);
    Object& fist = engine.createObject("Fist", &arm);
    fist.setLocalPosition({0, 1, 0});
    return {root, fist, root.addComponent<AnimationPlayer>()};
}

// A strike: the fist goes 1 unit forward at the middle of the clip and comes back.
std::shared_ptr<const AnimationClip> strike(WrapMode wrap, std::string name = "Strike") {
    auto clip = std::make_shared<AnimationClip>(std::move(name), 0.5f, wrap);
    clip->track("Fist")
        .position(0, {0, 1, 0})
        .position(0.25f, {0, 1, 1})
        .position(0.5f, {0, 1, 0})
        .rotation(0, identityRotation())
        .rotation(0.5f, eulerDegrees(0, 90, 0));
    return clip;
}

std::shared_ptr<const AnimationClip> idle() {
    return std::make_shared<AnimationClip>("Idle", 1.f, WrapMode::Loop);  // moves no part
}

class PoseProbe : public ComponentOf<PoseProbe> {
  public:
    Ref<Object> fist;
    float inUpdate = 0, inLateUpdate = 0;
    PoseProbe() { setTicks(tick::kUpdate | tick::kLateUpdate); }
    void update() override { inUpdate = fist->localPosition().z; }
    void lateUpdate() override { inLateUpdate = fist->localPosition().z; }
    void visitRefs(RefVisitor& v) override { v(fist); }
};
}  // namespace

TEST(AnimationPlayer, IsPlayingFollowsTheWrapModeAcrossCrossFades) {
    struct Case {
        WrapMode wrap;
        bool playingAfterItsLength;
    };
    const Case cases[] = {{WrapMode::Loop, true}, {WrapMode::Once, false}, {WrapMode::ClampForever, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap));
        Engine engine;
        Model m = makeModel(engine);
        m.player.addClip(idle());
        m.player.addClip(strike(c.wrap));
        m.player.play("Idle");
        m.player.crossFade("Strike");
        EXPECT_TRUE(m.player.isPlaying("Strike"));
        run(engine, 0.25);
        EXPECT_TRUE(m.player.isPlaying("Idle"));  // fading out over 0.3 s
        run(engine, 0.0625);
        EXPECT_FALSE(m.player.isPlaying("Idle"));
        run(engine, 0.25);
        EXPECT_EQ(m.player.isPlaying("Strike"), c.playingAfterItsLength);

        m.player.crossFade("Idle");  // the default fade, 0.3 s
        run(engine, 0.15625);
        const float faded = 0.15625f / 0.3f;
        const AnimationState* s = m.player.state("Strike");
        EXPECT_EQ(s->enabled(), c.playingAfterItsLength);  // still fading out, if it was playing
        if (c.playingAfterItsLength) {
            EXPECT_NEAR(s->weight(), 1 - faded, 1e-5f);
        }
        EXPECT_NEAR(m.player.state("Idle")->weight(), faded, 1e-5f);
        run(engine, 0.15625);
        EXPECT_FALSE(m.player.isPlaying("Strike"));
        EXPECT_TRUE(m.player.isPlaying("Idle"));
        EXPECT_EQ(m.player.state("Idle")->weight(), 1.f);
    }
}

TEST(AnimationPlayer, CrossFadeRestartsAStoppedClipAndContinuesAPlayingOne) {
    Engine engine;
    Model m = makeModel(engine);
    m.player.addClip(strike(WrapMode::Loop, "Walk"));
    m.player.addClip(strike(WrapMode::Once, "Hit"));
    m.player.crossFade("Walk");
    run(engine, 0.375);
    m.player.crossFade("Walk");  // already playing: goes on
    run(engine, 0.25);
    EXPECT_NEAR(m.player.state("Walk")->time(), 0.625, 1e-9);
    EXPECT_NEAR(m.player.state("Walk")->clipTime(), 0.125f, 1e-6f);
    EXPECT_NEAR(m.player.state("Walk")->normalizedTime(), 1.25f, 1e-6f);
    m.player.play("Hit");
    run(engine, 1);
    EXPECT_FALSE(m.player.isPlaying("Hit"));
    m.player.crossFade("Hit");  // ended: starts again from its beginning
    run(engine, 0.125);
    EXPECT_NEAR(m.player.state("Hit")->time(), 0.125, 1e-9);
}

TEST(AnimationPlayer, CrossFadingAgainToTheSameClipKeepsTheFadeGoing) {
    // A character asks for its clip every other step; the clip it left must still stop in 0.3 s.
    Engine engine;
    Model m = makeModel(engine);
    m.player.addClip(idle());
    m.player.addClip(strike(WrapMode::Loop, "Walk"));
    m.player.play("Idle");
    for (int i = 0; i < 10; ++i) {
        m.player.crossFade("Walk");
        run(engine, 2 * kFrame);
    }
    EXPECT_FALSE(m.player.isPlaying("Idle"));
    EXPECT_EQ(m.player.state("Walk")->weight(), 1.f);

    // Turning back half way fades at the same rate: what is left takes its share of 0.3 s.
    m.player.crossFade("Idle");
    run(engine, 0.125);
    m.player.crossFade("Walk");
    run(engine, 0.125);
    EXPECT_FALSE(m.player.isPlaying("Idle"));
    EXPECT_EQ(m.player.state("Walk")->weight(), 1.f);
}

TEST(AnimationPlayer, KeyframesMoveANamedPartAtFrameStep7) {
    Engine engine;
    Model m = makeModel(engine);
    PoseProbe& probe = m.root.addComponent<PoseProbe>();
    probe.fist = m.fist;
    m.player.addClip(strike(WrapMode::Once));
    engine.frame(kFrame);  // the probe's first frame runs its start hook
    m.player.play("Strike");
    run(engine, 0.125);
    // Updates see last frame's pose; late updates see this frame's.
    EXPECT_NEAR(probe.inUpdate, (0.125f - kFrame) / 0.25f, 1e-5f);
    EXPECT_NEAR(probe.inLateUpdate, 0.5f, 1e-5f);
    run(engine, 0.125);
    EXPECT_NEAR(m.fist.localPosition().z, 1.f, 1e-5f);
    EXPECT_NEAR(m.fist.localPosition().y, 1.f, 1e-6f);
    EXPECT_NEAR(toEulerDegrees(m.fist.localRotation()).y, 45.f, 1e-3f);
    run(engine, 0.25);
    EXPECT_FALSE(m.player.isPlaying("Strike"));
    EXPECT_EQ(m.fist.localPosition(), Vec3(0, 1, 0));  // the clip's last frame
    EXPECT_NEAR(toEulerDegrees(m.fist.localRotation()).y, 90.f, 1e-3f);
}

TEST(AnimationPlayer, PartsBlendWithTheRestPoseByWeightDuringAFade) {
    Engine engine;
    Model m = makeModel(engine);
    auto hold = std::make_shared<AnimationClip>("Hold", 1.f, WrapMode::ClampForever);
    hold->track("Fist").position(0, {0, 1, 2});
    m.player.addClip(idle());
    m.player.addClip(hold);
    m.player.play("Idle");
    m.player.crossFade("Hold", 0.5f);
    run(engine, 0.25);
    EXPECT_NEAR(m.fist.localPosition().z, 1.f, 1e-5f);  // halfway between rest and the clip
    run(engine, 0.5);
    EXPECT_EQ(m.fist.localPosition(), Vec3(0, 1, 2));
    m.player.crossFade("Idle", 0.5f);
    run(engine, 1);
    EXPECT_EQ(m.fist.localPosition(), Vec3(0, 1, 0));  // back at rest when the clip fades out
}

TEST(AnimationPlayer, UnknownClipIsIgnoredAndLoggedOnce) {
    Engine engine;
    Log::setQuiet(true);
    engine.trace().setKeepInMemory(true);
    Model m = makeModel(engine);
    m.player.addClip(idle());
    m.player.play("Idle");
    m.player.crossFade("Mook_Dance");
    m.player.play("Mook_Dance");
    run(engine, 0.5);
    EXPECT_TRUE(m.player.isPlaying("Idle"));
    EXPECT_EQ(m.player.state("Idle")->weight(), 1.f);
    EXPECT_FALSE(m.player.isPlaying("Mook_Dance"));
    int lines = 0;
    for (const TraceEvent& e : engine.trace().events())
        if (e.kind == "log" && e.data["line"].get<std::string>().find("Mook_Dance") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 1);
    Log::setQuiet(false);
}

TEST(AnimationPlayer, OnlyEnabledPlayersAdvanceAndCopiesPoseTheirOwnParts) {
    Engine engine;
    Object& enemyTemplate = engine.createTemplate("Enemy");
    Model original = makeModel(engine, &enemyTemplate);
    original.player.addClip(strike(WrapMode::ClampForever));
    EXPECT_EQ(engine.animation().count(), 0u);

    Object& copy = engine.instantiate(enemyTemplate, {0, 0, 0}, identityRotation());
    Object& model = *copy.child(0);
    Object& fist = *model.child(0)->child(0);
    auto& player = *model.getComponent<AnimationPlayer>();
    EXPECT_EQ(engine.animation().count(), 1u);
    player.play("Strike");
    run(engine, 0.25);
    EXPECT_NEAR(fist.localPosition().z, 1.f, 1e-5f);
    EXPECT_EQ(original.fist.localPosition(), Vec3(0, 1, 0));  // the template is not posed

    copy.setActive(false);
    EXPECT_EQ(engine.animation().count(), 0u);
    run(engine, 0.5);
    EXPECT_NEAR(player.state("Strike")->time(), 0.25, 1e-9);  // stood still while inactive
    copy.setActive(true);
    engine.destroy(copy);
    EXPECT_EQ(engine.animation().count(), 0u);
    run(engine, 0.1);
}

// A change of clip is traced once, under the character the model belongs to (the nearest tagged
// object): asking again for the clip under way, as characters do every step, records nothing.
TEST(AnimationPlayer, EachChangeOfClipIsTracedOnceUnderItsCharacter) {
    Engine engine;
    engine.trace().setKeepInMemory(true);
    Object& mummy = engine.createObject("Mummy");
    mummy.setTag(platform::Tag("Enemy"));
    Model m = makeModel(engine, &mummy);
    m.player.addClip(strike(WrapMode::Loop, "Walk"));
    m.player.addClip(strike(WrapMode::Once, "Attack"));
    for (int step = 0; step < 5; ++step) {
        m.player.crossFade("Walk");
        run(engine, 0.1);
    }
    m.player.play("Attack");
    run(engine, 0.6);  // the strike has ended
    EXPECT_EQ(m.player.currentClip(), "") << "a play stops the rest; the strike has ended";
    m.player.crossFade("Walk", 0.2f);
    Log::setQuiet(true);
    m.player.crossFade("Nowhere");  // unknown: ignored, nothing traced
    Log::setQuiet(false);
    std::vector<std::string> seen;
    for (const TraceEvent& e : engine.trace().events())
        if (e.kind == "clip")
            seen.push_back(e.data["object"].get<std::string>() + " " + e.data["clip"].get<std::string>() +
                           " " + std::to_string(e.data["fade"].get<float>()));
    EXPECT_EQ(seen, (std::vector<std::string>{"Mummy Walk 0.300000", "Mummy Attack 0.000000",
                                              "Mummy Walk 0.200000"}));
    EXPECT_EQ(m.player.currentClip(), "Walk");
}
