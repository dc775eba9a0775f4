// Navigation: agents walking the walkability grid round walls, re-aiming cheaply, snapping their
// destinations to where they can go, and moving only while enabled and active.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"

using namespace platform;

namespace {
constexpr double kFrame = 1.0 / 60.0;

float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A 20 x 20 m room on the floor at y = 0, with its floor slab in the box list (it must not block),
// and a wall across the middle from x = -10 to x = 4 that leaves a gap on the +x side.
NavBuildSettings roomWithWall(bool withWall = true) {
    NavBuildSettings s;
    s.floors = {NavFloor::fromCenterSize({0, 0, 0}, {20, 0, 20})};
    s.walls.push_back({{0, -0.25f, 0}, {20, 0.5f, 20}});  // the floor slab
    if (withWall) s.walls.push_back({{-3, 1, 0}, {14, 2, 0.4f}});
    return s;
}

struct World {
    Engine engine;
    World() { Log::setQuiet(true); }
    Navigation& nav() { return engine.navigation(); }
    NavAgent& agent(Vec3 at, Object* parent = nullptr) {
        Object& o = engine.createObject("agent", parent);
        o.setPosition(at);
        return o.addComponent<NavAgent>();
    }
    void frame() { engine.frame(kFrame); }
};

// Every leg of a path from `from` through `corners` crosses only walkable floor.
void expectClearPath(const Navigation& nav, Vec3 from, const std::vector<Vec3>& corners) {
    Vec3 a = from;
    for (const Vec3& b : corners) {
        EXPECT_TRUE(nav.lineOfSight(a, b))
            << "leg (" << a.x << "," << a.z << ") -> (" << b.x << "," << b.z << ")";
        a = b;
    }
}
}  // namespace

TEST(Navigation, AgentWalksRoundAWallAndArrivesWithinItsStoppingDistance) {
    World w;
    ASSERT_TRUE(w.nav().build(roomWithWall()));
    NavAgent& agent = w.agent({-5, 0, -5});
    agent.stoppingDistance = 0.5f;
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());  // nowhere to go yet
    EXPECT_FALSE(agent.hasPath());

    const Vec3 goal{-5, 0, 5};
    ASSERT_TRUE(agent.setDestination(goal));
    EXPECT_EQ(w.nav().stats().searches, 1u);
    expectClearPath(w.nav(), agent.position(), agent.corners());
    const float planned = agent.remainingDistance();
    EXPECT_GT(planned, 2 * flatDistance(goal, {4.5f, 0, 0}));  // it must go round by the gap

    float previous = planned;
    Vec3 last = agent.position();
    int frames = 0;
    while (agent.remainingDistance() > agent.stoppingDistance && frames < 600) {
        w.frame();
        ++frames;
        const Vec3 now = agent.position();
        if ((last.z < 0) != (now.z < 0)) {  // crossed the wall's line: only through the gap
            const float t = last.z / (last.z - now.z);
            EXPECT_GT(last.x + t * (now.x - last.x), 4.f) << "frame " << frames;
        }
        EXPECT_TRUE(w.nav().grid().walkableAt(now)) << "frame " << frames;
        EXPECT_LE(agent.remainingDistance(), previous + 1e-4f) << "frame " << frames;
        previous = agent.remainingDistance();
        last = now;
    }
    EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
    EXPECT_NEAR(flatDistance(agent.position(), goal), agent.stoppingDistance, 0.01f);
    // Walking took as long as the path is at its speed (within a frame or two).
    EXPECT_NEAR(frames * kFrame, (planned - agent.stoppingDistance) / agent.speed, 2.5 * kFrame);
    // Halted: it stays there, and still reports the same distance left.
    const Vec3 halted = agent.position();
    for (int i = 0; i < 10; ++i) w.frame();
    EXPECT_EQ(agent.position(), halted);
    EXPECT_EQ(agent.velocity(), Vec3(0));
    EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
}

TEST(Navigation, OpenRoomPathsAreStraightLinesWithoutASearch) {
    World w;
    ASSERT_TRUE(w.nav().build(roomWithWall(false)));
    NavAgent& agent = w.agent({-5, 0, -5});
    for (int i = 0; i < 20; ++i) {  // a pursuit re-aiming at a target that keeps moving
        const Vec3 target{5.f - 0.3f * float(i), 0, 5.f};
        ASSERT_TRUE(agent.setDestination(target));
        ASSERT_EQ(agent.corners().size(), 1u);
        EXPECT_FLOAT_EQ(agent.remainingDistance(), flatDistance(agent.position(), target));
        w.frame();
    }
    EXPECT_EQ(w.nav().stats().searches, 0u);
    EXPECT_EQ(w.nav().stats().straightLines, 20u);
}

TEST(Navigation, ReAimingAtATargetThatMovedALittleReplacesOnlyThePathsTail) {
    World w;
    ASSERT_TRUE(w.nav().build(roomWithWall()));
    NavAgent& agent = w.agent({-5, 0, -5});
    ASSERT_TRUE(agent.setDestination({-5, 0, 5}));
    ASSERT_EQ(w.nav().stats().searches, 1u);
    for (int k = 1; k <= 10; ++k) {
        ASSERT_TRUE(agent.setDestination({-5.f + 0.1f * float(k), 0, 5.f + 0.05f * float(k)}));
        expectClearPath(w.nav(), agent.position(), agent.corners());
        w.frame();
    }
    EXPECT_EQ(w.nav().stats().searches, 1u);
    EXPECT_EQ(w.nav().stats().tailReplacements, 10u);
    for (int i = 0; i < 600 && agent.remainingDistance() > 0; ++i) w.frame();
    EXPECT_EQ(agent.remainingDistance(), 0.f);
    EXPECT_LT(flatDistance(agent.position(), {-4, 0, 5.5f}), 1e-4f);
}

TEST(Navigation, StopHoldsTheAgentOnItsPathAndResumeCarriesOn) {
    World w;
    ASSERT_TRUE(w.nav().build(roomWithWall()));
    NavAgent& agent = w.agent({-5, 0, -5});
    ASSERT_TRUE(agent.setDestination({-5, 0, 5}));
    for (int i = 0; i < 30; ++i) w.frame();
    EXPECT_GT(glm::length(agent.velocity()), 0.f);

    agent.stop();
    const Vec3 held = agent.position();
    const float left = agent.remainingDistance();
    for (int i = 0; i < 30; ++i) w.frame();
    EXPECT_TRUE(agent.isStopped());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.position(), held);
    EXPECT_EQ(agent.velocity(), Vec3(0));
    EXPECT_EQ(agent.remainingDistance(), left);
    ASSERT_TRUE(agent.setDestination({-4, 0, 5}));  // a stopped agent still takes new destinations
    EXPECT_EQ(agent.position(), held);

    agent.resume();
    w.frame();
    EXPECT_NEAR(glm::length(agent.velocity()), agent.speed, 1e-3f);
    for (int i = 0; i < 600 && agent.remainingDistance() > 0; ++i) w.frame();
    EXPECT_EQ(agent.remainingDistance(), 0.f);
}

// Destinations that cannot be stood on are moved to the nearest cell the agent can reach.
TEST(Navigation, DestinationsSnapToTheNearestReachableCell) {
    NavBuildSettings s = roomWithWall(false);
    s.walls.push_back({{0, 1, 5}, {4, 2, 1}});  // a block; grown by 0.5 it spans x -2.5..2.5, z 4..6
    // A sealed cell round (-6, 6): four walls whose grown margins meet.
    s.walls.push_back({{-6, 1, 4}, {4.4f, 2, 0.4f}});
    s.walls.push_back({{-6, 1, 8}, {4.4f, 2, 0.4f}});
    s.walls.push_back({{-8, 1, 6}, {0.4f, 2, 4.4f}});
    s.walls.push_back({{-4, 1, 6}, {0.4f, 2, 4.4f}});
    struct Case {
        const char* what;
        Vec3 asked;
        float nearest;  // distance from `asked` to the closest reachable floor
    };
    const Case cases[] = {
        {"inside a block", {0.3f, 0, 5.1f}, 0.9f},
        {"beyond the floor's edge", {15, 0, -1}, 5.f},
        {"inside a sealed room", {-6, 0, 6}, 2.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        ASSERT_TRUE(w.nav().build(s));
        NavAgent& agent = w.agent({5, 0, -5});
        ASSERT_TRUE(agent.setDestination(c.asked));
        const Vec3 dest = agent.destination();
        const NavGrid& grid = w.nav().grid();
        ASSERT_TRUE(grid.walkableAt(dest));
        EXPECT_EQ(grid.region(grid.cellAt(dest)), grid.region(grid.cellAt(agent.position())));
        // A cell centre next to the closest reachable floor: at most one cell further off.
        EXPECT_GE(flatDistance(dest, c.asked), c.nearest - 1e-3f);
        EXPECT_LE(flatDistance(dest, c.asked), c.nearest + grid.cellSize());
        expectClearPath(w.nav(), agent.position(), agent.corners());
        for (int i = 0; i < 900 && agent.remainingDistance() > 0; ++i) w.frame();
        EXPECT_EQ(agent.remainingDistance(), 0.f);
        EXPECT_LT(flatDistance(agent.position(), dest), 1e-4f);
    }
}

TEST(Navigation, EqualQueriesGiveEqualPaths) {
    // A grid of pillars offers many paths of equal length; the same query must always pick the same.
    NavBuildSettings s = roomWithWall(false);
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j) s.walls.push_back({{2.5f * float(i), 1, 2.5f * float(j)}, {1, 2, 1}});
    World w;
    ASSERT_TRUE(w.nav().build(s));
    std::vector<Vec3> first, again;
    const Vec3 from{-9, 0, -8.7f}, to{9, 0, 8.9f};
    ASSERT_TRUE(w.nav().findPath(from, to, first));
    EXPECT_EQ(w.nav().stats().searches, 1u);
    w.nav().clear();
    ASSERT_TRUE(w.nav().build(s));
    ASSERT_TRUE(w.nav().findPath(from, to, again));
    EXPECT_EQ(first, again);
    expectClearPath(w.nav(), from, first);
    EXPECT_EQ(first.back(), to);
}

TEST(Navigation, PathsNeverSqueezeBetweenBlocksThatTouchAtACorner) {
    NavBuildSettings s = roomWithWall(false);
    s.agentRadius = 0;  // the two blocks meet in a single point
    s.walls.push_back({{1, 1, 1}, {2, 2, 2}});
    s.walls.push_back({{-1, 1, -1}, {2, 2, 2}});
    World w;
    ASSERT_TRUE(w.nav().build(s));
    const Vec3 from{-1, 0, 1}, to{1, 0, -1};
    EXPECT_FALSE(w.nav().lineOfSight(from, to));
    std::vector<Vec3> corners;
    ASSERT_TRUE(w.nav().findPath(from, to, corners));
    expectClearPath(w.nav(), from, corners);
    float length = 0;
    Vec3 a = from;
    for (const Vec3& b : corners) length += flatDistance(a, b), a = b;
    EXPECT_GT(length, 4.f);  // round one of the blocks, not the 2.83 m through the corner
}

TEST(Navigation, AgentTurnsAboutYAtItsAngularSpeedToFaceItsTravel) {
    World w;
    ASSERT_TRUE(w.nav().build(roomWithWall(false)));
    NavAgent& agent = w.agent({0, 0, 0});
    agent.angularSpeed = 180.f;
    agent.object().setRotation(eulerDegrees(10, 0, 0));  // a little pitch, which turning must keep
    ASSERT_TRUE(agent.setDestination({-8, 0, 0}));       // due -x: a 90 degree turn to the left
    w.frame();
    EXPECT_NEAR(toEulerDegrees(agent.object().rotation()).y, 357.f, 0.01f);
    for (int i = 0; i < 60; ++i) w.frame();
    const Vec3 euler = toEulerDegrees(agent.object().rotation());
    EXPECT_NEAR(euler.y, 270.f, 0.01f);
    EXPECT_NEAR(euler.x, 10.f, 0.01f);
}

TEST(Navigation, OnlyEnabledAgentsActiveInTheHierarchyMove) {
    World w;
    ASSERT_TRUE(w.nav().build(roomWithWall(false)));
    NavAgent& moving = w.agent({0, 0, 0});
    NavAgent& disabled = w.agent({1, 0, 0});
    Object& hidden = w.engine.createObject("hidden", nullptr, false);
    NavAgent& inactive = w.agent({2, 0, 0}, &hidden);
    disabled.setEnabled(false);
    for (NavAgent* a : {&moving, &disabled, &inactive})
        ASSERT_TRUE(a->setDestination(a->position() + Vec3(0, 0, 5)));
    EXPECT_EQ(w.nav().agentCount(), 1u);
    for (int i = 0; i < 10; ++i) w.frame();
    EXPECT_GT(moving.position().z, 0.5f);
    EXPECT_EQ(disabled.position().z, 0.f);
    EXPECT_EQ(inactive.position().z, 0.f);

    hidden.setActive(true);
    disabled.setEnabled(true);
    EXPECT_EQ(w.nav().agentCount(), 3u);
    w.frame();
    EXPECT_GT(disabled.position().z, 0.f);
    EXPECT_GT(inactive.position().z, 0.f);

    // A copy takes the configuration and starts with nowhere to go.
    moving.speed = 6.f;
    Object& copy = w.engine.instantiate(moving.object());
    NavAgent* copied = copy.getComponent<NavAgent>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->speed, 6.f);
    EXPECT_EQ(copied->remainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(w.nav().agentCount(), 4u);
    w.engine.destroy(copy);
    w.engine.destroy(moving.object());
    EXPECT_EQ(w.nav().agentCount(), 2u);
    w.frame();
}

TEST(Navigation, WithoutAGridAgentsWalkStraightAndKeepTheirHeight) {
    World w;
    NavBuildSettings bad = roomWithWall();
    bad.cellSize = 0;
    EXPECT_FALSE(w.nav().build(bad));
    EXPECT_FALSE(w.nav().build(NavBuildSettings{}));  // no floor
    EXPECT_FALSE(w.nav().hasGrid());

    NavAgent& agent = w.agent({-5, 1.5f, -5});
    EXPECT_FALSE(agent.setDestination({std::nanf(""), 0, 0}));
    EXPECT_FALSE(agent.hasPath());
    ASSERT_TRUE(agent.setDestination({-5, 0, 5}));  // straight through where the wall would be
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 10.f);
    for (int i = 0; i < 400 && agent.remainingDistance() > 0; ++i) w.frame();
    EXPECT_EQ(agent.position(), Vec3(-5, 1.5f, 5));

    // Building a grid later re-plans the agent's path round the wall.
    ASSERT_TRUE(agent.setDestination({-5, 0, -5}));
    ASSERT_TRUE(w.nav().build(roomWithWall()));
    EXPECT_EQ(agent.object().position().y, 1.5f);  // the object is left where it is until the agent moves
    EXPECT_GT(agent.remainingDistance(), 20.f);
    expectClearPath(w.nav(), agent.position(), agent.corners());
    w.frame();
    EXPECT_EQ(agent.object().position().y, 0.f);  // walking puts it on the floor
}
