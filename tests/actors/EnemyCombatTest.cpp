// Enemy combat: damage by weapon and death, hits ignored during the reaction, the death by kind, the
// kill counted when the body vanishes, loot, each kind's attack cycle, the kind-2 glow, the contact
// rule, magic balls, an enemy that vanishes while reeling, and the head-hit effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EnemyTestScene.h"
#include "actors/EnemyHeadHit.h"
#include "actors/PlayerController.h"
#include "state/GameTags.h"

using namespace enemy_test;
using I = EnemyAIInspector;

namespace {

float flat(Vec3 a, Vec3 b) {
    return glm::length(Vec3(a.x - b.x, 0, a.z - b.z));
}

// An enemy that stands beside the explorer and has already made its first attack.
struct Duel {
    EnemyScene scene;
    Object* player = nullptr;
    Enemy enemy;
    explicit Duel(EnemySetup setup)
        : player(&scene.player({0, 0, 0})), enemy(scene.enemy(withDefaults(std::move(setup)))) {}
    static EnemySetup withDefaults(EnemySetup setup) {
        setup.at = {0, 0, 1.2f};
        setup.tracking = true;
        if (setup.waypoints.empty()) setup.waypoints = {{0, 0, 5}};
        return setup;
    }
};

}  // namespace

TEST(EnemyCombat, WeaponDecidesHowManyHitsKill) {
    struct Case {
        int weapon;
        int hitsToDie;  // with 20 health: 5 bare-handed, then 10, 20, 50
    };
    for (const Case& c : {Case{-1, 4}, Case{0, 2}, Case{1, 1}, Case{2, 1}}) {
        SCOPED_TRACE(c.weapon);
        EnemyScene scene;
        scene.player({0, 0, 0});
        Enemy e = scene.enemy({.kind = 0, .at = {0, 0, 8}, .waypoints = {{0, 0, 8}}, .health = 20});
        GameConstants::currentWeapon = c.weapon;
        for (int hit = 1; hit <= c.hitsToDie; ++hit) {
            EXPECT_FALSE(e.ai.isDied) << "before hit " << hit;
            e.ai.GotHit();
            scene.seconds(1.2);  // past the hit reaction
        }
        EXPECT_TRUE(e.ai.isDied);
        EXPECT_LE(e.ai.enemyHealth, 0);
    }
}

TEST(EnemyCombat, HitsDuringTheReactionAreIgnored) {
    struct Case {
        int kind;
        double gap;
        bool second;  // the second hit counts
    };
    // 0.3 s plus 0.825 s (kinds 0, 1, 3) or 0.742 s (kind 2).
    const Case cases[] = {{0, 1.10, false}, {0, 1.16, true}, {3, 1.10, false}, {3, 1.16, true},
                          {2, 1.02, false}, {2, 1.08, true}, {1, 0.30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " gap " << c.gap);
        EnemyScene scene;
        scene.player({0, 0, 0});
        Enemy e = scene.enemy({.kind = c.kind, .at = {0, 0, 8}, .waypoints = {{0, 0, 8}}, .health = 100});
        e.ai.GotHit();
        scene.seconds(c.gap);
        e.ai.GotHit();
        EXPECT_EQ(e.ai.enemyHealth, c.second ? 90 : 95);
        EXPECT_EQ(EnemyScene::count("sound", c.kind == 1 ? 7 : 8), c.second ? 2u : 1u);
    }
}

TEST(EnemyCombat, DeathPlaysTheKindsSoundAndHidesTheLaunchPoint) {
    struct Case {
        int kind;
        int deathSound;  // -1: none
        bool hidesLaunchPoint;
    };
    for (const Case& c : {Case{0, 11, false}, Case{1, 10, true}, Case{2, 13, true}, Case{3, -1, false}}) {
        SCOPED_TRACE(c.kind);
        EnemyScene scene;
        scene.player({0, 0, 0});
        Enemy e = scene.enemy(
            {.kind = c.kind, .at = {0, 0, 8}, .waypoints = {{0, 0, 8}}, .health = 5, .withBall = true});
        e.ai.GotHit();
        ASSERT_TRUE(e.ai.isDied);
        // The death is traced with the kind of enemy under a name of its own, not the line's "kind".
        int deaths = 0;
        for (const TraceEvent& event : platform::engine().trace().events()) {
            if (event.kind != "enemy" || event.data.value("stage", "") != "died") continue;
            ++deaths;
            EXPECT_EQ(event.data.value("enemyKind", -1), c.kind);
            EXPECT_FALSE(event.data.contains("kind"));
        }
        EXPECT_EQ(deaths, 1);
        EXPECT_TRUE(e.animation.isPlaying("Mook_Death_1") || e.animation.isPlaying("Mook_Death_2"));
        for (int id : {10, 11, 13})
            EXPECT_EQ(EnemyScene::count("sound", id), id == c.deathSound ? 1u : 0u) << id;
        EXPECT_EQ(e.launchPoint->activeSelf(), !c.hidesLaunchPoint);
        scene.seconds(1.2);
        e.ai.GotHit();  // a body takes no more hits
        EXPECT_EQ(EnemyScene::count("sound", c.kind == 1 ? 7 : 8), 1u);
    }
}

TEST(EnemyCombat, TheKillCountsWhenTheBodyVanishesFiveSecondsAfterTheBlow) {
    EnemyScene scene;
    Object& player = scene.player({0, 0, 0});
    player.addComponent<PlayerController>();
    Object& coin = scene.engine.createTemplate("Coin");
    coin.setTag(tags::Coin);
    Object& gem = scene.engine.createTemplate("Gem");
    gem.setTag(tags::Gem);
    Object& key = scene.engine.createTemplate("Key");
    key.setTag(tags::Key);
    Object& mask = scene.engine.createTemplate("Mask");
    mask.setTag(tags::Mask);
    Object& puff = scene.engine.createTemplate("Puff");
    puff.setTag(platform::Tag("Finish"));

    const Vec3 at{4, 0, 6};
    Enemy e = scene.enemy({.kind = 0, .at = at, .waypoints = {at}, .health = 5, .active = false});
    e.ai.coinsHold = 3;
    e.ai.gemsHold = 1;
    e.ai.coin = &coin;
    e.ai.gem = &gem;
    e.ai.isExtraItemsExist = true;
    e.ai.mExtraIteams = {&key, &mask};
    e.ai.endingParticals = &puff;
    e.object.setActive(true);
    player.getComponent<PlayerController>()->mExtraItemsCount = 7;
    scene.frames(1);

    const ObjectRef body(&e.object);
    e.ai.GotHit();
    ASSERT_TRUE(e.ai.isDied);
    EXPECT_EQ(scene.engine.findAllTagged(tags::Coin).size(), 3u);  // at once
    EXPECT_EQ(scene.engine.findAllTagged(tags::Gem).size(), 1u);
    EXPECT_EQ(scene.engine.findAllTagged(tags::Key).size(), 0u);
    scene.seconds(2.6);
    for (platform::Tag tag : {tags::Coin, tags::Gem})
        for (Object* o : scene.engine.findAllTagged(tag)) {
            const Vec3 p = o->position();
            EXPECT_FLOAT_EQ(p.y, at.y + 3);
            const float dx = p.x - at.x, dz = p.z - at.z;
            EXPECT_TRUE((dx == 0 || dx == 1) && (dz == 0 || dz == 1)) << dx << " " << dz;
        }

    scene.seconds(4.9 - 2.6);
    EXPECT_EQ(GameConstants::totalEnemiesKilledInCurrentLevel, 0);
    EXPECT_EQ(scene.engine.findAllTagged(tags::Key).size(), 0u);
    scene.seconds(0.2);
    EXPECT_EQ(GameConstants::totalEnemiesKilledInCurrentLevel, 1);
    EXPECT_FALSE(body);
    EXPECT_EQ(scene.engine.findAllTagged(tags::Key).size(), 1u);
    EXPECT_EQ(scene.engine.findAllTagged(tags::Mask).size(), 1u);
    EXPECT_EQ(player.getComponent<PlayerController>()->mExtraItemsCount, 2);  // replaced, not added
    ASSERT_EQ(scene.engine.findAllTagged(platform::Tag("Finish")).size(), 1u);
    EXPECT_LT(flat(scene.engine.findTagged(platform::Tag("Finish"))->position(), at), 1e-4f);
    scene.seconds(6);
    EXPECT_EQ(GameConstants::totalEnemiesKilledInCurrentLevel, 1);
}

TEST(EnemyCombat, EachKindAttacksOnArrivalAndThenOncePerCycle) {
    struct Case {
        int kind;
        double period;
        double afterAttack;  // kind 1 waits for its ball before the next cycle starts
    };
    for (const Case& c : {Case{0, 2.625, 0}, Case{1, 2.292, 0.7}, Case{2, 1.875, 0}, Case{3, 5.167, 0}}) {
        SCOPED_TRACE(c.kind);
        Duel d({.kind = c.kind, .withBall = true});
        const double cycles = 3;
        d.scene.seconds(cycles * (c.period + c.afterAttack) + 0.1);
        const std::vector<double> cries = EnemyScene::times("voice", 4 + c.kind);
        ASSERT_EQ(cries.size(), 1 + static_cast<size_t>(cycles));
        EXPECT_NEAR(cries[0], 0.02, 1e-6);  // the first attack on arrival, in the first step
        // Each cycle waits its period from where the last one ended, to the next frame.
        double cycleStart = 0;
        for (size_t i = 1; i < cries.size(); ++i) {
            EXPECT_GE(cries[i] - cycleStart, c.period - 1e-6) << "cycle " << i;
            EXPECT_LE(cries[i] - cycleStart, c.period + 0.041) << "cycle " << i;
            cycleStart = cries[i] + c.afterAttack;
        }
        for (int other = 4; other <= 7; ++other) {
            const size_t expected = other == 4 + c.kind ? cries.size() : 0u;
            EXPECT_EQ(EnemyScene::count("voice", other), expected) << other;
        }
    }
}

TEST(EnemyCombat, AWitchThrowsADelayedBallOnArrivalAndAnImmediateOneWithEachCycle) {
    Duel d({.kind = 1, .withBall = true});
    Object& player = *d.player;
    // The first attack on arrival: a ball that waits 0.7 s before its 1 s flight, gone at 1.51 s.
    d.scene.frames(2);
    ASSERT_EQ(d.scene.balls(), 1u);
    Object* ball = d.scene.engine.findTagged(tags::MagicBall);
    const Vec3 launchedAt = d.enemy.launchPoint->position();
    EXPECT_LT(glm::length(ball->position() - launchedAt), 1e-4f);
    d.scene.seconds(0.6);
    EXPECT_LT(glm::length(ball->position() - launchedAt), 1e-4f);  // still waiting
    d.scene.seconds(0.7);
    EXPECT_GT(glm::length(ball->position() - launchedAt), 0.3f);
    d.scene.seconds(0.16);
    EXPECT_EQ(d.scene.balls(), 1u);
    d.scene.seconds(0.06);
    EXPECT_EQ(d.scene.balls(), 0u);
    // Nobody stood where it flew: its time ran out.
    std::vector<std::string> stages;
    for (const TraceEvent& t : platform::engine().trace().events())
        if (t.kind == "magic_ball") stages.push_back(t.data["stage"]);
    EXPECT_EQ(stages, (std::vector<std::string>{"launched", "gone"}));

    // The cycle's attack at 2.292 s throws 0.7 s later, straight at where the explorer stood then.
    while (d.scene.balls() == 0 && d.scene.now() < 4) d.scene.frames(1);
    EXPECT_NEAR(d.scene.now(), 2.292 + 0.7, 0.03);
    player.setPosition({0.5f, 0, -0.3f});
    d.scene.frames(1);  // the ball takes its aim in its first frame
    const Vec3 aim = player.position() + Vec3(0, 1, 0);
    player.setPosition({3, 0, 0});  // it does not follow
    d.scene.seconds(1.0);
    ball = d.scene.engine.findTagged(tags::MagicBall);
    ASSERT_NE(ball, nullptr);
    EXPECT_LT(glm::length(ball->position() - aim), 1e-3f);
}

TEST(EnemyCombat, AChasingCreatureGlowsBeforeItThrowsAndOneBesideTheExplorerOnlyStrikes) {
    EnemyScene scene;
    scene.player({0, 0, 0});
    Enemy e = scene.enemy(
        {.kind = 2, .at = {0, 0, 40}, .tracking = true, .waypoints = {{0, 0, 40}}, .withBall = true});
    // Frames of 1/60 s against steps of 0.02 s, as on a phone, so that cycles meet both kinds of step.
    auto run = [&](double seconds) {
        const double end = scene.now() + seconds;
        while (scene.now() < end - 1e-9) scene.engine.frame(1.0 / 60);
    };
    Light& light = *e.launchPoint->getComponent<Light>();
    std::vector<float> ranges{light.range};
    while (scene.now() < 12 && scene.balls() == 0) {
        run(1.0 / 60);
        if (light.range != ranges.back()) ranges.push_back(light.range);
    }
    ASSERT_EQ(scene.balls(), 1u);
    const double throwAt = scene.now();
    EXPECT_GT(glm::length(e.object.position()), 3.f);  // thrown while still running
    // The glow: up from 0 in steps of 0.01 to 0.40, one a frame, then the flash of intensity 10.
    auto start =
        std::find_if(ranges.begin(), ranges.end(), [](float r) { return std::abs(r - 0.01f) < 1e-6f; });
    ASSERT_GE(ranges.end() - start, 40);
    for (int i = 0; i < 40; ++i) EXPECT_NEAR(start[i], 0.01f * static_cast<float>(i + 1), 1e-4f) << i;
    EXPECT_FLOAT_EQ(light.range, 0.4f);
    EXPECT_FLOAT_EQ(light.intensity, 10.f);
    run(0.23);
    EXPECT_FLOAT_EQ(light.intensity, 10.f);
    run(0.04);
    EXPECT_FLOAT_EQ(light.range, 0.22f);
    EXPECT_FLOAT_EQ(light.intensity, 1.f);
    EXPECT_GT(scene.now(), throwAt + 0.25);

    // Once beside the explorer the same creature only strikes.
    run(20);
    for (Object* ball : scene.engine.findAllTagged(tags::MagicBall)) scene.engine.destroy(ball);
    const size_t strikes = EnemyScene::count("voice", 6);
    size_t thrown = 0;
    for (int i = 0; i < 5 * 60; ++i) {
        run(1.0 / 60);
        thrown += scene.balls();
    }
    EXPECT_EQ(thrown, 0u);
    EXPECT_GE(EnemyScene::count("voice", 6), strikes + 2);
}

TEST(EnemyCombat, TheContactRuleHitsOnlyDuringAnAttackOnAVisibleLivingExplorer) {
    struct Case {
        const char* name;
        int kind;
        void (*arrange)(EnemyAI&, Object& other);
        bool hits;
    };
    auto none = [](EnemyAI&, Object&) {};
    const Case cases[] = {
        {"kind 3 attacking", 3, none, true},
        {"kind 0 attacking: damage only", 0, none, true},
        {"in its own hit reaction", 3, [](EnemyAI& ai, Object&) { I::isGotHitted(ai) = true; }, true},
        {"dead", 3, [](EnemyAI& ai, Object&) { ai.isDied = true; }, false},
        {"not the explorer", 3, [](EnemyAI&, Object& o) { o.setTag(platform::kUntagged); }, false},
        {"not tracking", 3, [](EnemyAI& ai, Object&) { ai.isAlwaysTracking = false; }, false},
        {"on a refresh step", 3, [](EnemyAI& ai, Object&) { I::isStartTracking(ai) = true; }, false},
        {"explorer dead", 3, [](EnemyAI& ai, Object&) { ai.isPlayerDied = true; }, false},
        {"explorer invisible", 3, [](EnemyAI&, Object&) { GameConstants::isPlayerUseInvisiblePower = true; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Duel d({.kind = c.kind});
        d.player->addComponent<PlayerController>();
        d.scene.frames(2);
        ASSERT_TRUE(d.enemy.animation.isPlaying("Mook_Attack"));
        c.arrange(d.enemy.ai, *d.player);
        d.enemy.ai.onEnterTrigger(*d.player->getComponent<CapsuleCollider>());
        EXPECT_EQ(d.player->getComponent<PlayerController>()->mPlayerHealth, c.hits ? 90 : 100);
        const bool hammer = c.hits && c.kind == 3;
        EXPECT_EQ(EnemyScene::count("sound", 21), hammer ? 1u : 0u);
        EXPECT_EQ(d.scene.shake->shakeRunning(), hammer);
    }

    // Beside an enemy whose attack is over, the explorer's touch does nothing.
    Duel d({.kind = 3});
    d.player->addComponent<PlayerController>();
    d.scene.seconds(1.5);
    ASSERT_FALSE(d.enemy.animation.isPlaying("Mook_Attack"));
    const size_t before = EnemyScene::count("sound", 21);
    d.enemy.ai.onEnterTrigger(*d.player->getComponent<CapsuleCollider>());
    EXPECT_EQ(EnemyScene::count("sound", 21), before);
}

TEST(EnemyCombat, TheAttackClipSwingsTheClawIntoTheExplorer) {
    Duel d({.kind = 3});
    d.player->addComponent<PlayerController>();
    d.scene.seconds(0.6);
    EXPECT_EQ(EnemyScene::count("sound", 21), 1u);  // one swing, one entry
    EXPECT_EQ(d.player->getComponent<PlayerController>()->mPlayerHealth, 90);
    d.scene.seconds(1.0);
    EXPECT_EQ(EnemyScene::count("sound", 21), 1u);
}

TEST(EnemyCombat, AMagicBallFliesToTheExplorerAndHits) {
    EnemyScene scene;
    Object& player = scene.player({0, 0, 0});
    PlayerController& explorer = player.addComponent<PlayerController>();
    // A witch that counts as arrived 6 m away: her claw cannot reach, her balls can.
    Enemy e = scene.enemy({.kind = 1,
                           .at = {0, 0, 6},
                           .tracking = true,
                           .waypoints = {{0, 0, 6}},
                           .stoppingDistance = 10,
                           .withBall = true});
    scene.frames(2);
    ASSERT_EQ(scene.balls(), 1u);  // the delayed ball of the first attack
    ASSERT_EQ(explorer.mPlayerHealth, 100);
    scene.seconds(1.6);
    EXPECT_EQ(scene.balls(), 0u);
    EXPECT_EQ(explorer.mPlayerHealth, 100 - GameConstants::Enemey_Green_Ball_Power);

    // The cycle's ball, thrown at 2.292 + 0.7 s, flies for 1 s; the explorer's hit reaction is over.
    scene.seconds(4.2 - scene.now());
    EXPECT_EQ(explorer.mPlayerHealth, 100 - 2 * GameConstants::Enemey_Green_Ball_Power);
    EXPECT_EQ(scene.balls(), 0u);
    EXPECT_LT(glm::length(e.object.position() - Vec3(0, 0, 6)), 1e-4f);
    // The trace follows each ball from its throw to the hit, one ball after the other.
    std::vector<std::string> lives;
    for (const TraceEvent& t : platform::engine().trace().events())
        if (t.kind == "magic_ball")
            lives.push_back(
                t.data["stage"].get<std::string>() +
                (t.data.contains("thrower") ? " by " + t.data["thrower"].get<std::string>() : ""));
    EXPECT_EQ(lives, (std::vector<std::string>{"launched by " + e.object.name(), "hit",
                                               "launched by " + e.object.name(), "hit"}));
}

TEST(EnemyCombat, NoAttackStartsWhileTheExplorerIsInvisibleOrTheGameIsPaused) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "invisible");
        Duel d({.kind = 1, .withBall = true});
        d.scene.seconds(1.7);  // the first attack and its ball are over
        if (paused)
            GameConstants::currentGameState = GameConstants::Level_Paused;
        else
            GameConstants::isPlayerUseInvisiblePower = true;
        d.scene.seconds(8);
        EXPECT_EQ(EnemyScene::count("voice", 5), 1u);
        EXPECT_EQ(d.scene.balls(), 0u);
        GameConstants::currentGameState = GameConstants::Level_Play;
        GameConstants::isPlayerUseInvisiblePower = false;
        d.scene.seconds(2.4);
        EXPECT_EQ(EnemyScene::count("voice", 5), 2u);
    }
}

TEST(EnemyCombat, AnEnemyThatVanishesWhileReelingCanBeHitAgainWhenItComesBack) {
    EnemyScene scene;
    scene.player({0, 0, 0});
    Enemy e = scene.enemy(
        {.kind = 1, .at = {0, 0, 1.2f}, .tracking = true, .waypoints = {{0, 0, 5}}, .name = "Hag"});
    scene.frames(1);
    e.ai.GotHit();
    scene.seconds(0.2);
    e.object.setActive(false);  // the witch vanishes as the explorer walks into her
    scene.seconds(1.5);
    e.object.setActive(true);
    e.ai.GotHit();
    EXPECT_EQ(e.ai.enemyHealth, 90);
    // Her attack cycle is gone for good; arrivals still bring first attacks.
    const size_t cries = EnemyScene::count("voice", 5);
    scene.seconds(6);
    EXPECT_EQ(EnemyScene::count("voice", 5), cries);
}

TEST(EnemyHeadHitEffect, JumpsAboveTheExplorersHeadAndDriftsBack) {
    EnemyScene scene;
    Object& player = scene.player({2, 0, 3});
    Object& effect = scene.engine.createObject("HeadHit");
    effect.setPosition({5, 1, 5});
    EnemyHeadHit& hit = effect.addComponent<EnemyHeadHit>();
    hit.ShowEnemyHeadHitting(&player);
    EXPECT_LT(glm::length(effect.position() - Vec3(2, 1.5f, 3)), 1e-5f);
    scene.seconds(1.75);
    EXPECT_GT(glm::length(effect.position() - Vec3(2, 1.5f, 3)), 3.f);  // most of the way, eased out
    scene.seconds(3.5);
    EXPECT_LT(glm::length(effect.position() - Vec3(5, 1, 5)), 1e-4f);
}
