// Enemy movement: the waypoint loop and its waits, pursuit with its re-aiming and the flags of the
// first attack on arrival, the invisible explorer, pausing, enemies out of coffins and the way home
// when the explorer dies.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyTestScene.h"
#include "state/GameTags.h"

using namespace enemy_test;
using I = EnemyAIInspector;

namespace {

// Distance on the ground plane: y is dropped, so a difference in height between two points can't
// fail a check. (0, 5, 0) and (3, 0, 4) are 5 apart here.
float flat(Vec3 a, Vec3 b) {
    return glm::length(Vec3(a.x - b.x, 0, a.z - b.z));
}

// Calls setPlayerDied on each object tagged Enemy and does nothing to the explorer's own object,
// so the tests see only how the enemies respond. Each tagged object must carry an EnemyAI, as the
// pointer is used unchecked.
void killExplorer(EnemyScene& scene) {
    for (Object* o : scene.engine.findAllTagged(tags::Enemy)) o->getComponent<EnemyAI>()->setPlayerDied();
}

}  // namespace

// Steps one frame at a time and records a visit whenever wayPointIndex changes, which happens when
// the enemy leaves a point, not when it reaches it. The explorer stands far off and the enemy
// isn't tracking, so the patrol runs undisturbed.
TEST(EnemyPatrol, VisitsItsWaypointsInTurnAndWaitsALittleOverASecondAtEach) {
    EnemyScene scene;
    scene.player({20, 0, 20});
    const std::vector<Vec3> square{{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {0, 0, 3}};
    Enemy e = scene.enemy({.kind = 0, .waypoints = square, .stoppingDistance = 0.05f});

    struct Visit {
        int index;
        double arrived, left;
    };
    std::vector<Visit> visits;
    int index = e.ai.wayPointIndex;
    double arrivedAt = -1;
    bool sawWalk = false, idleWhileWaiting = true;
    // Five visits take four legs of 3 units at speed 3, about 4 s, plus five waits of just over 1
    // s. The frame cap ends the loop if the enemy gets stuck, and the size check below then fails.
    for (int f = 0; f < 50 * 12 && visits.size() < 5; ++f) {
        scene.frames(1);
        const bool arrived = e.agent.remainingDistance() <= e.agent.stoppingDistance;
        // -1 means not yet arrived. Only the first frame within the stopping distance is kept, so
        // the wait is measured from arrival and not from the latest frame.
        if (arrived && arrivedAt < 0) arrivedAt = scene.now();
        if (!arrived) {
            sawWalk = sawWalk || e.animation.isPlaying("Mook_Walk");
            EXPECT_FLOAT_EQ(e.agent.speed, 3.f);  // kind 0 patrols at 3
        }
        // The idle clip is required only from half a second after arrival, which leaves time for
        // the change from the walk clip.
        if (arrived && scene.now() - arrivedAt > 0.5 && !e.animation.isPlaying("Mook_Idle"))
            idleWhileWaiting = false;
        // The index already names the next point here, so the visit is stored under the old one,
        // and the enemy must still be standing near it. Resetting arrivedAt lets the next arrival
        // set a new time.
        if (e.ai.wayPointIndex != index) {
            visits.push_back({index, arrivedAt, scene.now()});
            EXPECT_LT(flat(e.object.position(), square[static_cast<size_t>(index)]), 0.1f);
            index = e.ai.wayPointIndex;
            arrivedAt = -1;
        }
    }
    ASSERT_EQ(visits.size(), 5u);
    // The fifth visit is back at 0, which shows that the index wraps round after the last
    // waypoint.
    const int order[] = {0, 1, 2, 3, 0};
    for (size_t i = 0; i < visits.size(); ++i) {
        EXPECT_EQ(visits[i].index, order[i]);
        const double waited = visits[i].left - visits[i].arrived;
        EXPECT_GT(waited, 1.0) << "visit " << i;
        EXPECT_LT(waited, 1.1) << "visit " << i;
    }
    EXPECT_TRUE(sawWalk);
    EXPECT_TRUE(idleWhileWaiting);
}

TEST(EnemyPatrol, APursuerRunsAtItsFastSpeedAndReaimsWithinTwoSteps) {
    EnemyScene scene;
    Object& player = scene.player({0, 0, 0});
    // Kind 2 walks at 1 but runs at 3.
    Enemy e = scene.enemy({.kind = 2, .at = {0, 0, 12}, .tracking = true, .waypoints = {{5, 0, 12}}});
    scene.frames(3);
    EXPECT_FLOAT_EQ(e.agent.speed, 3.f);
    EXPECT_TRUE(e.animation.isPlaying("Mook_Run"));
    EXPECT_LT(flat(e.agent.destination(), player.position()), 1e-3f);

    player.setPosition({2, 0, 0});
    // Two frames, because the destination isn't necessarily refreshed on every step. Without a
    // refresh it would still be 2 units off, far above the tolerance.
    scene.frames(2);
    EXPECT_LT(flat(e.agent.destination(), {2, 0, 0}), 1e-3f);

    // On arrival: the first attack and its cry (voice-over 4 + kind), in the step that finds it there.
    int guard = 0;
    while (e.agent.remainingDistance() > e.agent.stoppingDistance && ++guard < 500) scene.frames(1);
    // Tells a real arrival from a loop that ran out of frames.
    ASSERT_LT(guard, 500);
    // The agent is within its stopping distance, but the enemy acts on that only in its next step.
    // The flag must therefore be clear here and set one frame later.
    EXPECT_FALSE(I::mStartAttackingFirstTime(e.ai));
    scene.frames(1);
    EXPECT_TRUE(I::mStartAttackingFirstTime(e.ai));
    EXPECT_TRUE(e.animation.isPlaying("Mook_Attack"));
    const std::vector<double> cries = EnemyScene::times("voice", 6);
    ASSERT_FALSE(cries.empty());
    // The latest cry carries the current time, so it came in this very step and not during the
    // run.
    EXPECT_NEAR(cries.back(), scene.now(), 1e-9);
}

// The enemy starts 1.2 from the explorer, inside the default stopping distance of 1.5, so its
// first step already counts as an arrival. The flags are set after it is built and before that
// step.
TEST(EnemyPatrol, ArrivalMakesTheFirstAttackOnlyWhenTheFlagsAllowIt) {
    struct Case {
        bool startTracking, attackedBefore;
        bool attacks;
    };
    const Case cases[] = {
        {false, false, true},  // a fresh arrival
        {false, true, false},  // reached on a step where the flag is clear: the earlier attack counts
        {true, true, true},    // reached on a refresh step: both flags cleared, attacks at once
    };
    for (const Case& c : cases) {
        EnemyScene scene;
        scene.player({0, 0, 0});
        Enemy e = scene.enemy({.kind = 0, .at = {0, 0, 1.2f}, .tracking = true, .waypoints = {{0, 0, 5}}});
        I::isStartTracking(e.ai) = c.startTracking;
        I::mStartAttackingFirstTime(e.ai) = c.attackedBefore;
        scene.frames(1);
        SCOPED_TRACE(testing::Message()
                     << "startTracking " << c.startTracking << " attackedBefore " << c.attackedBefore);
        EXPECT_EQ(EnemyScene::count("voice", 4), c.attacks ? 1u : 0u);
        EXPECT_EQ(e.animation.isPlaying("Mook_Attack"), c.attacks);
        EXPECT_FALSE(I::isStartTracking(e.ai));
        // The flag ends up true in all three cases: through a new attack in the first and third,
        // and in the second because the old value is left alone.
        EXPECT_EQ(I::mStartAttackingFirstTime(e.ai), c.attacks || (c.attackedBefore && !c.startTracking));
    }
}

TEST(EnemyPatrol, BesideAnInvisibleExplorerAPursuerNeitherTurnsNorAttacks) {
    EnemyScene scene;
    Object& player = scene.player({0, 0, 0});
    GameConstants::isPlayerUseInvisiblePower = true;
    Enemy e = scene.enemy({.kind = 0, .at = {0, 0, 6}, .tracking = true, .waypoints = {{0, 0, 9}}});
    scene.seconds(3);
    EXPECT_LE(flat(e.object.position(), player.position()), 1.6f);  // it still ran to him
    const Quat facing = e.object.rotation();
    // The enemy stands near (0, 0, 1.5), so the explorer moves from straight ahead to about 45
    // degrees aside while staying in reach at about 1.4. Turning after him would bring the dot
    // product below down to about 0.92.
    player.setPosition({1, 0, 0.5f});
    scene.seconds(3);
    EXPECT_EQ(EnemyScene::count("voice", 4), 0u);
    EXPECT_FALSE(e.animation.isPlaying("Mook_Attack"));
    EXPECT_NEAR(glm::dot(facing, e.object.rotation()), 1.f, 1e-5f);

    GameConstants::isPlayerUseInvisiblePower = false;
    // One frame is enough: the first attack was held back while he was invisible, not used up.
    scene.frames(1);
    EXPECT_EQ(EnemyScene::count("voice", 4), 1u);
}

TEST(EnemyPatrol, PausingStopsAMovingEnemyAndPlayResumesIt) {
    EnemyScene scene;
    scene.player({20, 0, 20});
    Enemy e = scene.enemy({.kind = 0, .waypoints = {{0, 0, 0}, {8, 0, 0}}, .stoppingDistance = 0.05f});
    scene.seconds(1.6);  // waited at waypoint 0, now on its way with the idle clip faded out
    // Makes sure the pause catches the enemy in mid-leg, with distance left that it could still
    // cover.
    ASSERT_GT(e.agent.remainingDistance(), 1.f);

    GameConstants::currentGameState = GameConstants::Level_Paused;
    scene.frames(1);
    EXPECT_TRUE(e.agent.isStopped());
    const Vec3 stoppedAt = e.object.position();
    scene.seconds(1);
    EXPECT_LT(flat(e.object.position(), stoppedAt), 1e-4f);
    EXPECT_TRUE(e.animation.isPlaying("Mook_Idle"));

    GameConstants::currentGameState = GameConstants::Level_Play;
    scene.seconds(0.5);
    EXPECT_FALSE(e.agent.isStopped());
    // Half a second at speed 3 is about 1.5 units, so more than 1 shows that it went on at once.
    EXPECT_GT(flat(e.object.position(), stoppedAt), 1.f);
    EXPECT_TRUE(e.animation.isPlaying("Mook_Walk"));
}

// Counterpart to the test above: the enemy is caught in its wait, with the idle clip already
// playing, and the pause then sets neither the agent's stop nor the enemy's own isNavStopped.
TEST(EnemyPatrol, PausingAnEnemyThatAlreadyStandsIdleLeavesItsAgentRunning) {
    EnemyScene scene;
    scene.player({20, 0, 20});
    Enemy e = scene.enemy({.kind = 0, .waypoints = {{0, 0, 0}, {8, 0, 0}}, .stoppingDistance = 0.05f});
    scene.seconds(0.5);  // waiting at waypoint 0 with the idle clip
    ASSERT_TRUE(e.animation.isPlaying("Mook_Idle"));
    GameConstants::currentGameState = GameConstants::Level_Paused;
    scene.seconds(0.5);
    EXPECT_FALSE(e.agent.isStopped());
    EXPECT_FALSE(I::isNavStopped(e.ai));
}

// With no waypoints given, the enemy becomes its own single waypoint. The standing flag picks the
// clip, which plays before any frame has run, and the tracking flag decides what follows.
TEST(EnemyPatrol, AnEnemyFromACoffinShowsUpThenPursuesOrStandsIdleUntilHit) {
    struct Case {
        bool standing, tracking;
        const char* clip;
    };
    const Case cases[] = {
        {true, true, "Break"}, {false, true, "Rise"}, {true, false, "Break"}, {false, false, "Rise"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "standing " << c.standing << " tracking " << c.tracking);
        EnemyScene scene;
        Object& player = scene.player({0, 0, 0});
        const Vec3 home{0, 0, 10};
        Enemy e = scene.enemy({.kind = 0, .at = home, .tracking = c.tracking, .standingCoffin = c.standing});
        EXPECT_TRUE(e.animation.isPlaying(c.clip));
        ASSERT_EQ(e.ai.patrolWayPoints.size(), 1u);
        EXPECT_TRUE(e.ai.patrolWayPoints[0] == &e.object);

        scene.seconds(1.9);
        EXPECT_LT(flat(e.object.position(), home), 1e-4f);  // nothing moves during the first 2 s
        // Now 3.4 s in: after 2 s of standing still, 1.4 s at speed 3 covers about 4.2 units, from
        // z = 10 to about 5.8.
        scene.seconds(1.5);
        if (c.tracking) {
            EXPECT_LT(e.object.position().z, 7.f);
            EXPECT_TRUE(e.animation.isPlaying("Mook_Run"));
            continue;
        }
        EXPECT_TRUE(e.animation.isPlaying("Mook_Idle"));
        scene.seconds(3);
        EXPECT_LT(flat(e.object.position(), home), 1e-4f);
        EXPECT_EQ(EnemyScene::count("voice", 4), 0u);

        e.ai.GotHit();  // a hit wakes it
        EXPECT_TRUE(e.ai.isAlwaysTracking);
        scene.seconds(2.5);
        // Getting from 10 to within 6 takes about 1.3 s at speed 3, so the 2.5 s leave room for a
        // reaction to the hit.
        EXPECT_LT(flat(e.object.position(), player.position()), 6.f);
    }
}

TEST(EnemyPatrol, AHitPatrollerTurnsPursuerAtItsKindsRunningSpeed) {
    struct Case {
        int kind;
        float walk, run;
    };
    // Only kind 2 changes its speed. For the others walk and run are equal, so the destination
    // check is what shows the switch to pursuit.
    for (const Case& c : {Case{0, 3, 3}, Case{1, 1, 1}, Case{2, 1, 3}, Case{3, 1, 1}}) {
        SCOPED_TRACE(c.kind);
        EnemyScene scene;
        Object& player = scene.player({0, 0, 0});
        Enemy e = scene.enemy({.kind = c.kind,
                               .at = {0, 0, 20},
                               .waypoints = {{0, 0, 20}, {10, 0, 20}},
                               .stoppingDistance = 0.05f});
        scene.seconds(1.5);
        EXPECT_FLOAT_EQ(e.agent.speed, c.walk);
        e.ai.GotHit();
        scene.seconds(1.5);
        EXPECT_FLOAT_EQ(e.agent.speed, c.run);
        EXPECT_LT(flat(e.agent.destination(), player.position()), 1e-3f);
        EXPECT_TRUE(e.animation.isPlaying("Mook_Run") || e.animation.isPlaying("Mook_Attack"));
    }
}

TEST(EnemyPatrol, WhenTheExplorerDiesCoffinEnemiesRunHomeAndPatrollersResumeTheirLoop) {
    EnemyScene scene;
    scene.player({0, 0, 0});
    const Vec3 home{0, 0, 10};
    Enemy fromCoffin = scene.enemy({.kind = 2, .at = home, .tracking = true});
    Enemy patroller = scene.enemy({.kind = 0,
                                   .at = {10, 0, 0},
                                   .tracking = true,
                                   .waypoints = {{10, 0, 0}, {10, 0, 6}},
                                   .stoppingDistance = 0.05f});
    // Placed with one waypoint, it counts that waypoint as home.
    const Vec3 post{-8, 0, 0};
    Enemy sentry = scene.enemy({.kind = 0, .at = post, .tracking = true, .waypoints = {post}});
    // Long enough for all to leave their places: the coffin enemy has 2 s of running after its 2 s
    // of standing, about 6 units, and the sentry covers the 6.5 units to its stopping distance.
    scene.seconds(4);
    ASSERT_LT(fromCoffin.object.position().z, 6.f);
    ASSERT_GT(flat(sentry.object.position(), post), 5.f);

    const size_t cries = EnemyScene::count("voice", 6) + EnemyScene::count("voice", 4);
    killExplorer(scene);
    // No frame has run since the call, so setPlayerDied itself must set the destination, the speed
    // and the clip.
    EXPECT_TRUE(fromCoffin.ai.isPlayerDied);
    EXPECT_LT(flat(fromCoffin.agent.destination(), home), 1e-3f);
    EXPECT_FLOAT_EQ(fromCoffin.agent.speed, 3.f);
    EXPECT_TRUE(fromCoffin.animation.isPlaying("Mook_Run"));
    scene.frames(1);
    EXPECT_FALSE(fromCoffin.ai.isAlwaysTracking);
    EXPECT_FALSE(patroller.ai.isAlwaysTracking);

    std::vector<int> rounds{patroller.ai.wayPointIndex};
    // The patroller needs about 2.8 s back to its first waypoint, a wait, 2 s to the second and
    // another wait, some 7 s in all. The next index change would come about 3 s later, so a much
    // longer run would add an entry to rounds.
    for (int f = 0; f < 400; ++f) {
        scene.frames(1);
        if (patroller.ai.wayPointIndex != rounds.back()) rounds.push_back(patroller.ai.wayPointIndex);
    }
    EXPECT_LT(flat(fromCoffin.object.position(), home), 1.6f);
    EXPECT_LT(flat(sentry.object.position(), post), 1.6f);
    EXPECT_EQ(rounds, (std::vector<int>{0, 1, 0}));                                   // back on its rounds
    EXPECT_EQ(EnemyScene::count("voice", 6) + EnemyScene::count("voice", 4), cries);  // no attack after it
}

TEST(EnemyPatrol, ABodyStaysWhereItFell) {
    EnemyScene scene;
    scene.player({20, 0, 20});
    Enemy e = scene.enemy(
        {.kind = 0, .waypoints = {{0, 0, 0}, {8, 0, 0}}, .health = 50, .stoppingDistance = 0.05f});
    scene.seconds(1.5);  // walking to the second waypoint
    GameConstants::currentWeapon = 2;
    e.ai.GotHit();
    // The hit must kill at once, while the enemy is walking; otherwise the check below would say
    // nothing about a body.
    ASSERT_TRUE(e.ai.isDied);
    const Vec3 fell = e.object.position();
    scene.seconds(3);
    EXPECT_LT(flat(e.object.position(), fell), 1e-4f);
}

// Placed within reach of the explorer, the enemy needs no walk before it dies, so its body lies
// close to its home. The clip check at the end therefore matters as much as the position.
TEST(EnemyPatrol, ADeadBodyDoesNotRunHomeWhenTheExplorerDies) {
    EnemyScene scene;
    scene.player({0, 0, 0});
    Enemy e = scene.enemy({.kind = 0, .at = {0, 0, 1.2f}, .tracking = true, .health = 5});
    scene.seconds(2.5);
    e.ai.GotHit();
    ASSERT_TRUE(e.ai.isDied);
    scene.seconds(0.5);
    const Vec3 body = e.object.position();
    killExplorer(scene);
    scene.seconds(2);
    EXPECT_LT(flat(e.object.position(), body), 1e-3f);
    EXPECT_FALSE(e.animation.isPlaying("Mook_Run"));
}
