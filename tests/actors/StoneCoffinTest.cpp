// Stone coffins: the opening clip and sound, the enemies let out 0.1 s after the touch (or at once when
// the coffin breaks at once), the break W later (2.125 s upright, 4.417 s lying) into an effect with
// both pieces gone, and the coffin's agent switched off at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/EnemyAI.h"
#include "actors/StoneCoffin.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/nav/NavAgent.h"
#include "state/GameTags.h"
#include "support/GameTestScene.h"

using namespace platform;

namespace {

// A frame of 2 ms is short enough to tell the 0.1 s release from the touch itself, and it is also
// the tolerance of the time checks below.
constexpr double kFrame = 1.0 / 500;

// Builds one coffin with its enemies, all at the same spot. The coffin is created inactive and
// switched on only after its fields and enemy list are filled, then gets one frame before the test
// touches it. The enemies stay inactive, because letting them out is the coffin's job.
struct CoffinScene : test_support::GameTestScene {
    CoffinScene(bool standing, bool exists, int enemyCount = 2) : GameTestScene({.frameTime = kFrame}) {
        addSoundManager("Sounds");
        Object& player = engine.createObject("Player");
        player.setTag(tags::Player);

        // The template is told apart by its tag, which its copies are expected to carry, so that
        // effects() can find them among the root objects.
        effect = &engine.createTemplate("CoffinDust");
        effect->setTag(platform::Tag("Finish"));

        coffinObject = &engine.createObject("Coffin", nullptr, false);
        coffinObject->setTag(tags::Coffin);
        coffinObject->setPosition({4.f, 0.f, 6.f});
        // The quarter turn gives the coffin a rotation that an effect placed without one cannot
        // share by chance.
        coffinObject->setRotation(eulerDegrees(0, 90, 0));
        lid = &engine.createObject("Lid", coffinObject);
        box = &engine.createObject("Box", coffinObject);
        base = &engine.createObject("Base", coffinObject);  // not one of the two pieces: it stays
        AnimationPlayer& animation = coffinObject->addComponent<AnimationPlayer>();
        animation.addClip(AnimationClip("Take 001", 2.f, WrapMode::ClampForever));
        agent = &coffinObject->addComponent<NavAgent>();
        coffin = &coffinObject->addComponent<StoneCoffin>();
        coffin->isStandingCoffin = standing;
        coffin->isCoffinExist = exists;
        coffin->endingParticals = effect;
        for (int i = 0; i < enemyCount; ++i) {
            Object& enemy = engine.createObject("Mummy" + std::to_string(i), nullptr, false);
            enemy.setTag(tags::Enemy);
            enemy.setPosition({4.f, 0.f, 6.f});
            enemy.addComponent<NavAgent>();
            Object& model = engine.createObject("Model", &enemy);
            AnimationPlayer& clips = model.addComponent<AnimationPlayer>();
            for (const char* clip : {"Break", "Rise"})
                clips.addClip(AnimationClip(clip, 2.f, WrapMode::Once));
            for (const char* clip : {"Mook_Idle", "Mook_Run", "Mook_Attack"})
                clips.addClip(AnimationClip(clip, 1.f));
            EnemyAI& ai = enemy.addComponent<EnemyAI>();
            ai.isInStandingCoffin = !standing;  // the coffin must overwrite it
            ai.mPlayer = &player;
            enemies.push_back(&enemy);
            coffin->mEnemies.emplace_back(&enemy);
        }
        coffinObject->setActive(true);
        frames(1);
    }

    // Counts the effects that have appeared in the scene. The template does not count: the test
    // without an effect expects 0 although the template was created.
    size_t effects() const {
        size_t n = 0;
        for (Object* o : engine.roots()) n += o->compareTag(platform::Tag("Finish"));
        return n;
    }

    Object* effect = nullptr;
    Object* coffinObject = nullptr;
    Object* lid = nullptr;
    Object* box = nullptr;
    Object* base = nullptr;
    NavAgent* agent = nullptr;
    StoneCoffin* coffin = nullptr;
    std::vector<Object*> enemies;
};

}  // namespace

// Touches a coffin in each mix of posture and closed state, and records the first moment at which
// the enemies are out, the pieces are gone and the agent is off. A closed coffin adds the 0.1 s
// release to its wait, as in 0.1 + 2.125 = 2.225; one that breaks at once still keeps its agent
// for the full wait.
TEST(StoneCoffin, OpensReleasesItsEnemiesAndBreaksOnTime) {
    struct Case {
        bool standing, exists;
        int openSound;
        double released, broken, agentOff;  // seconds after the touch
    };
    const Case cases[] = {
        {true, true, 18, 0.1, 2.225, 2.225},
        {false, true, 19, 0.1, 4.517, 4.517},
        {true, false, 18, 0.0, 0.0, 2.125},
        {false, false, 19, 0.0, 0.0, 4.417},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.standing ? "upright" : "lying") +
                     (c.exists ? ", closed" : ", breaks at once"));
        CoffinScene scene(c.standing, c.exists);
        const double t0 = scene.now();
        scene.coffin->ShowOpenCoffinAnimation();
        auto* animation = scene.coffinObject->getComponent<AnimationPlayer>();
        // Checked before any frame runs: the opening sound is requested within the call itself.
        ASSERT_FALSE(scene.sounds().empty());
        EXPECT_EQ(scene.sounds().front(), c.openSound);

        double released = -1, broken = -1, agentOff = -1;
        bool cameOut = false;
        // 3000 frames of 2 ms make 6 s, well past the latest event at 4.517 s.
        for (int frame = 0; frame < 3000; ++frame) {
            // The state is sampled before the frame is advanced, so the first pass sees what the
            // call did on its own. That is how a coffin that breaks at once can show 0.0.
            const double t = scene.now() - t0;
            bool allOut = true;
            for (Object* e : scene.enemies) allOut = allOut && e->activeSelf();
            if (released < 0 && allOut) {
                released = t;
                // Each enemy comes out with the clip of the coffin's posture.
                for (Object* e : scene.enemies) {
                    auto* clips = e->child(0)->getComponent<AnimationPlayer>();
                    EXPECT_TRUE(clips->isPlaying(c.standing ? "Break" : "Rise")) << e->name();
                }
                cameOut = true;
            }
            // The coffin starts with three children, so a single one left means that both pieces
            // have gone.
            if (broken < 0 && scene.coffinObject->childCount() == 1) broken = t;
            if (agentOff < 0 && !scene.agent->enabled()) agentOff = t;
            scene.engine.frame(kFrame);
            if (frame == 0) {
                EXPECT_TRUE(animation->isPlaying("Take 001"));
            }
        }
        // The clip checks sit inside the loop and would be skipped silently if the enemies never
        // came out; this makes sure that they ran.
        EXPECT_TRUE(cameOut);
        // Sampling once a frame can see an event up to one frame late, hence the tolerance of a
        // frame plus a little for rounding.
        EXPECT_NEAR(released, c.released, kFrame + 1e-9);
        EXPECT_NEAR(broken, c.broken, kFrame + 1e-9);
        EXPECT_NEAR(agentOff, c.agentOff, kFrame + 1e-9);

        // Both pieces go, the rest of the coffin stays, one effect where it stood, and sound 17 once.
        ASSERT_EQ(scene.coffinObject->childCount(), 1u);
        EXPECT_EQ(scene.coffinObject->child(0)->name(), "Base");
        ASSERT_EQ(scene.effects(), 1u);
        for (Object* o : scene.engine.roots()) {
            if (!o->compareTag(platform::Tag("Finish"))) continue;
            EXPECT_EQ(o->position(), Vec3(4.f, 0.f, 6.f));
            // An unrotated quaternion has w of 1 or -1, both meaning the same rotation. The
            // coffin's own quarter turn would give about 0.707, so the effect must not take over
            // the coffin's rotation.
            EXPECT_NEAR(std::abs(o->rotation().w), 1.f, 1e-6f);
        }
        EXPECT_EQ(scene.sounds(), (std::vector<int>{c.openSound, 17}));
        for (Object* e : scene.enemies) EXPECT_EQ(e->getComponent<EnemyAI>()->isInStandingCoffin, c.standing);
        EXPECT_TRUE(scene.coffinObject->activeSelf());
    }
}

// Pins down how far the sequence gets when something is missing. Each part runs 6 s, longer than
// either posture needs, so what has not happened by then is not merely late.
TEST(StoneCoffin, ABrokenSceneStopsWhereTheFaultIs) {
    // No effect template: the enemies are out, but the coffin neither breaks nor gives up its agent.
    {
        CoffinScene scene(true, true);
        scene.coffin->endingParticals = nullptr;
        scene.coffin->ShowOpenCoffinAnimation();
        scene.frames(3000);
        for (Object* e : scene.enemies) EXPECT_TRUE(e->activeSelf());
        EXPECT_EQ(scene.coffinObject->childCount(), 3u);
        EXPECT_EQ(scene.effects(), 0u);
        EXPECT_TRUE(scene.agent->enabled());
    }
    // An empty enemy entry: nobody comes out and nothing breaks.
    {
        CoffinScene scene(false, true);
        // The empty entry goes between the two enemies. Even the first one, which stands ahead of
        // it in the list, is expected to stay inside, so the release is not half done.
        scene.coffin->mEnemies.insert(scene.coffin->mEnemies.begin() + 1, ObjectRef());
        scene.coffin->ShowOpenCoffinAnimation();
        scene.frames(3000);
        for (Object* e : scene.enemies) EXPECT_FALSE(e->activeSelf());
        EXPECT_EQ(scene.coffinObject->childCount(), 3u);
        EXPECT_TRUE(scene.agent->enabled());
    }
}
