// Navigation costs on a level the size of the largest tomb: 60 x 60 m of rooms and corridors made of
// 40 wall boxes. Grid build, one path search across the level, and 30 agents moving for one frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"

using namespace platform;

namespace {

// Four outer walls, a 4 x 4 grid of 15 m rooms whose six inner wall lines each have a doorway into
// every room they bound (30 wall pieces), and six pillars: 40 boxes.
NavBuildSettings tombLevel() {
    NavBuildSettings s;
    s.floors = {NavFloor::fromCenterSize({0, 0, 0}, {60, 0, 60})};
    s.cellSize = 0.4f;
    s.agentRadius = 0.5f;
    const float h = 3, y = 1.5f, t = 0.6f;
    s.walls.push_back({{0, y, 30}, {60, h, t}});
    s.walls.push_back({{0, y, -30}, {60, h, t}});
    s.walls.push_back({{30, y, 0}, {t, h, 60}});
    s.walls.push_back({{-30, y, 0}, {t, h, 60}});
    const float lines[3] = {-15, 0, 15};
    for (int axis = 0; axis < 2; ++axis) {
        for (int l = 0; l < 3; ++l) {
            float from = -30;
            for (int room = 0; room < 4; ++room) {
                // A 2 m doorway somewhere along each room's side; its place varies from wall to wall.
                const float door = -30 + 15.f * float(room) + 3 + float((l * 7 + room * 3 + axis * 5) % 9);
                const float length = door - from;
                const float mid = from + length * 0.5f;
                if (axis == 0)
                    s.walls.push_back({{lines[l], y, mid}, {t, h, length}});
                else
                    s.walls.push_back({{mid, y, lines[l]}, {length, h, t}});
                from = door + 2;
            }
            const float length = 30 - from, mid = from + length * 0.5f;
            if (axis == 0)
                s.walls.push_back({{lines[l], y, mid}, {t, h, length}});
            else
                s.walls.push_back({{mid, y, lines[l]}, {length, h, t}});
        }
    }
    const Vec3 pillars[] = {{-22, y, -22}, {7, y, -7}, {22, y, 7}, {-7, y, 22}, {-22, y, 7}, {22, y, -22}};
    for (Vec3 p : pillars) s.walls.push_back({p, {2, h, 2}});
    return s;
}

void BM_GridBuild(benchmark::State& state) {
    Log::setQuiet(true);
    Engine engine;
    const NavBuildSettings level = tombLevel();
    for (auto _ : state) {
        engine.navigation().build(level);
        benchmark::DoNotOptimize(engine.navigation().grid().walkableCount());
    }
    state.counters["boxes"] = double(level.walls.size());
    state.counters["cells"] = double(engine.navigation().grid().cellCount());
}
BENCHMARK(BM_GridBuild)->Unit(benchmark::kMicrosecond);

void BM_PathAcrossTheLevel(benchmark::State& state) {
    Log::setQuiet(true);
    Engine engine;
    Navigation& nav = engine.navigation();
    nav.build(tombLevel());
    std::vector<Vec3> corners;
    for (auto _ : state) {
        nav.findPath({-27, 0, -27}, {27, 0, 27}, corners);
        benchmark::DoNotOptimize(corners.data());
    }
    nav.resetStats();
    nav.findPath({-27, 0, -27}, {27, 0, 27}, corners);
    state.counters["expanded"] = double(nav.stats().expandedCells);
    state.counters["corners"] = double(corners.size());
}
BENCHMARK(BM_PathAcrossTheLevel)->Unit(benchmark::kMicrosecond);

struct Crowd {
    Engine engine;
    std::vector<NavAgent*> agents;
    Crowd() {
        Log::setQuiet(true);
        engine.navigation().build(tombLevel());
        for (int i = 0; i < 30; ++i) {
            Object& o = engine.createObject("enemy");
            o.setPosition(near(size_t(i)));
            NavAgent& a = o.addComponent<NavAgent>();
            a.speed = 3;
            a.stoppingDistance = 1.2f;
            agents.push_back(&a);
        }
    }
    static Vec3 near(size_t i) { return {-27.f + 1.8f * float(i), 0, -27.f + float(i % 5) * 1.5f}; }
    static Vec3 far(size_t i) { return {27.f - 1.8f * float(i), 0, 27.f - float(i % 5) * 1.5f}; }
};

// Every agent walks its own long path across the level; one frame of movement for the 30 of them.
// Every ten seconds of walking they are sent back to the start (outside the timing).
void BM_ThirtyAgentsAdvanceOneFrame(benchmark::State& state) {
    Crowd crowd;
    Navigation& nav = crowd.engine.navigation();
    auto restart = [&] {
        for (size_t i = 0; i < crowd.agents.size(); ++i) {
            crowd.agents[i]->warp(crowd.near(i));
            crowd.agents[i]->setDestination(crowd.far(i));
        }
    };
    restart();
    int frames = 0;
    for (auto _ : state) {
        nav.advance(1.f / 60.f);
        if (++frames == 600) {
            state.PauseTiming();
            restart();
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ThirtyAgentsAdvanceOneFrame)->Unit(benchmark::kMicrosecond);

// The game's heaviest case: 30 enemies chasing a player who runs round the level, each re-aiming
// every frame, then moving.
void BM_ThirtyAgentsPursueARunningPlayer(benchmark::State& state) {
    Crowd crowd;
    Navigation& nav = crowd.engine.navigation();
    nav.resetStats();
    float t = 0;
    for (auto _ : state) {
        t += 1.f / 60.f;
        const Vec3 player{20 * std::cos(0.15f * t), 0, 20 * std::sin(0.15f * t)};
        for (NavAgent* a : crowd.agents) a->setDestination(player);
        nav.advance(1.f / 60.f);
    }
    const double frames = double(state.iterations());
    state.counters["searches/frame"] = double(nav.stats().searches) / frames;
    state.counters["tails/frame"] = double(nav.stats().tailReplacements) / frames;
    state.counters["straight/frame"] = double(nav.stats().straightLines) / frames;
}
BENCHMARK(BM_ThirtyAgentsPursueARunningPlayer)->Unit(benchmark::kMicrosecond);

}  // namespace
