// A menu explorer: it stands in its place until the menu asks it to run, then runs its route, waits just
// over its wait time at each arrival and starts the route again after the last waypoint.
#include <gtest/gtest.h>

#include <vector>

#include "menu/MenuPlayerController.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/nav/NavAgent.h"
#include "scenes/CharacterClips.h"
#include "support/GameTestScene.h"

using namespace platform;

namespace {

constexpr double kStep = 0.02;

struct Runner : test_support::GameTestScene {
    Object* character = nullptr;
    MenuPlayerController* runner = nullptr;
    NavAgent* agent = nullptr;
    AnimationPlayer* animation = nullptr;

    explicit Runner(const std::vector<Vec3>& route, float stopping = 0.f)
        : GameTestScene({.frameTime = kStep}) {
        // Created inactive so that nothing on it starts before the agent, model, speeds and route
        // are all in place; the last line of the constructor activates it.
        character = &engine.createObject("MenuPlayer", nullptr, false);
        agent = &character->addComponent<NavAgent>();
        agent->stoppingDistance = stopping;
        Object& model = engine.createObject("Model", character);
        animation = &model.addComponent<AnimationPlayer>();
        CharacterClips::addTo(*animation, CharacterKind::MaleExplorer);
        animation->playOnEnable = "Keth_Idle";
        runner = &character->addComponent<MenuPlayerController>();
        runner->patrolSpeed = 4.f;
        runner->atTargetWaitTime = 0.5f;
        for (Vec3 at : route) {
            // The waypoints are objects of their own and not children of the character, so they
            // stay put while it runs.
            Object& point = engine.createObject("WayPoint");
            point.setPosition(at);
            runner->patrolWayPoints.emplace_back(point);
        }
        character->setActive(true);
    }
};

}  // namespace

TEST(MenuPlayerController, StandsInItsIdlePoseUntilAskedToRun) {
    Runner r({{0, 0, 3}, {3, 0, 3}});
    EXPECT_EQ(r.agent->speed, 4.f);  // set on creation
    r.run(3.0);
    EXPECT_EQ(r.character->position(), Vec3(0));
    EXPECT_EQ(r.runner->wayPointIndex, 0);
    EXPECT_FALSE(r.agent->hasPath());
    EXPECT_TRUE(r.animation->isPlaying("Keth_Idle"));

    r.runner->isStartPatrolling = true;
    r.run(kStep);
    // The request works once: the frame that starts the run also clears it, and the run goes on
    // without it.
    EXPECT_FALSE(r.runner->isStartPatrolling);
    EXPECT_TRUE(r.animation->isPlaying("Keth_Run"));
    EXPECT_EQ(r.agent->destination(), Vec3(0, 0, 3));
    r.run(0.5);
    // Half a second at 4 units a second is 2 units; the tolerance of 0.1 is a little more than the
    // 0.08 covered in one frame.
    EXPECT_NEAR(r.character->position().z, 2.f, 0.1f);  // 4 units a second
}

TEST(MenuPlayerController, WaitsJustOverItsTimeAtEachArrivalAndGoesRoundAgainAfterTheLast) {
    // The first waypoint lies within the stopping distance: arrived at once.
    Runner r({{0, 0, 0.5f}, {0, 0, 4}, {4, 0, 4}}, 1.f);
    r.runner->isStartPatrolling = true;
    // The wait is 0.5 s, so the index must still be 0 at 0.48 s and have moved on by 0.54 s.
    r.run(0.48);
    EXPECT_EQ(r.runner->wayPointIndex, 0);
    EXPECT_EQ(r.character->position(), Vec3(0));
    r.run(0.06);
    EXPECT_EQ(r.runner->wayPointIndex, 1);
    // The timer is back at zero for the next arrival; a leftover would cut that wait short.
    EXPECT_EQ(r.runner->waitAtTargetTimer, 0.f);
    EXPECT_EQ(r.agent->destination(), Vec3(0, 0, 4));

    // Starts from index 1, so the 0 after each 2 is the wrap to the first waypoint.
    const std::vector<int> order{2, 0, 1, 2, 0};
    for (int expected : order) {
        int before = r.runner->wayPointIndex;
        // The cap of 400 frames, 8 s a leg, makes a stuck runner fail the check below instead of
        // looping forever. The longest leg is about 5.3 units, well under 2 s of running at full
        // speed.
        for (int i = 0; i < 400 && r.runner->wayPointIndex == before; ++i) r.run(kStep);
        EXPECT_EQ(r.runner->wayPointIndex, expected);
    }
}

TEST(MenuPlayerController, AnEmptyRouteLeavesTheExplorerStanding) {
    Runner r({});
    r.runner->isStartPatrolling = true;
    r.run(2.0);
    // The request is used up even with nowhere to go, so it does not linger.
    EXPECT_FALSE(r.runner->isStartPatrolling);
    EXPECT_FALSE(r.agent->hasPath());
    EXPECT_EQ(r.character->position(), Vec3(0));
    EXPECT_FALSE(r.animation->isPlaying("Keth_Run"));
}
