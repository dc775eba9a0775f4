// The scene's object bookkeeping: asking an object for one of its components, and unloading a scene.
//
// Look-ups: an enemy-like object carrying a collider, a controller body and a few behaviours is asked
// for a component it has (hit), one it lacks (miss) and a base type one of its components derives from
// (derived), as the interface and the contact handlers ask every frame.
//
// Unloading: a scene of n objects laid out as a level is (a hall holding rows of stones, coins, enemies
// and torches, most of them sharing a name) is replaced by an empty one; the time is the unload.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/scene/SceneManager.h"
#include "state/GameTags.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Patrol : ComponentOf<Patrol> {};
struct Attack : ComponentOf<Attack> {};
struct Loot : ComponentOf<Loot> {};
struct Unused : ComponentOf<Unused> {};

struct Carrier {
    Engine engine;
    Object* enemy = nullptr;
    Carrier() {
        Log::setQuiet(true);
        enemy = &engine.createObject("Mummy");
        enemy->addComponent<Patrol>();
        enemy->addComponent<CharacterController>();
        enemy->addComponent<Attack>();
        enemy->addComponent<BoxCollider>();
        enemy->addComponent<Loot>();
        enemy->addComponent<Light>();
    }
};

void BM_GetComponentHit(benchmark::State& state) {
    Carrier scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.enemy->getComponent<Loot>());
}
BENCHMARK(BM_GetComponentHit);

void BM_GetComponentMiss(benchmark::State& state) {
    Carrier scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.enemy->getComponent<Unused>());
}
BENCHMARK(BM_GetComponentMiss);

// A base type: the box collider is found as a collider.
void BM_GetComponentDerived(benchmark::State& state) {
    Carrier scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.enemy->getComponent<Collider>());
}
BENCHMARK(BM_GetComponentDerived);

// Rows of 50 under one hall; in each row stones, coins, an enemy and a torch, named as the level
// builder names them, so that many objects share a name.
// With `flat`, every object stands at the top of the scene, as a level's pick-ups and enemies do.
void buildHall(Engine& engine, int objects, bool flat = false) {
    Object& hall = engine.createObject("Hall");
    int made = 1;
    for (int row = 0; made < objects; ++row) {
        Object* parent = nullptr;
        if (!flat) {
            parent = &engine.createObject("Row-" + std::to_string(row), &hall);
            ++made;
        }
        for (int i = 0; i < 49 && made < objects; ++i, ++made) {
            if (i % 10 == 0) {
                Object& e = engine.createObject("Mummy", parent);
                e.setTag(tags::Enemy);
                e.addComponent<SphereCollider>();
            } else if (i % 10 == 1) {
                engine.createObject("Torch", parent).addComponent<Light>();
            } else if (i % 3 == 0) {
                engine.createObject("Coin", parent).setTag(tags::Coin);
            } else {
                engine.createObject("Stone", parent);
            }
        }
    }
}

void BM_SceneUnload(benchmark::State& state, bool flat) {
    Log::setQuiet(true);
    Engine engine;
    const int objects = static_cast<int>(state.range(0));
    engine.scenes().registerScene("Hall",
                                  [objects, flat](SceneBuild& b) { buildHall(b.engine(), objects, flat); });
    engine.scenes().registerScene("Empty", [](SceneBuild&) {});
    for (auto _ : state) {
        state.PauseTiming();
        engine.scenes().loadScene("Hall");
        engine.frame(kFrame);  // swapped in at its end
        engine.frame(kFrame);  // its start hooks
        if (engine.objectCount() != static_cast<size_t>(objects))
            state.SkipWithError("the hall is not built");
        state.ResumeTiming();
        engine.scenes().loadScene("Empty");
        engine.frame(kFrame);
    }
    state.counters["objects"] = objects;
}
// Objects in a tree under one hall, and the same number each at the top of the scene.
BENCHMARK_CAPTURE(BM_SceneUnload, tree, false)
    ->RangeMultiplier(2)
    ->Range(2048, 16384)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SceneUnload, flat, true)
    ->RangeMultiplier(2)
    ->Range(2048, 16384)
    ->Unit(benchmark::kMillisecond);

}  // namespace
