// Finds and comparisons by tag in a level-sized scene: 2 000 objects, of which the explorer, 30 enemies
// and 200 coins are tagged. Tags are compile-time values, so these compare numbers only.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "state/GameTags.h"

using namespace platform;

namespace {

struct TaggedScene {
    Engine engine;
    std::vector<Object*> all;
    TaggedScene() {
        Log::setQuiet(true);
        auto add = [this](const char* name, Tag tag) {
            Object& o = engine.createObject(name);
            o.setTag(tag);
            all.push_back(&o);
        };
        add("Player", tags::Player);
        for (int i = 0; i < 30; ++i) add("Mummy", tags::Enemy);
        for (int i = 0; i < 200; ++i) add("Coin", tags::Coin);
        while (all.size() < 2000) add("Stone", kUntagged);
    }
};

void BM_FindTagged(benchmark::State& state) {
    TaggedScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.engine.findTagged(tags::Player));
}
BENCHMARK(BM_FindTagged);

void BM_FindAllTagged(benchmark::State& state) {
    TaggedScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.engine.findAllTagged(tags::Enemy));
}
BENCHMARK(BM_FindAllTagged);

// Every object asked for one tag, as a contact handler asks each object it touches.
void BM_CompareTag(benchmark::State& state) {
    TaggedScene scene;
    for (auto _ : state) {
        int coins = 0;
        for (const Object* o : scene.all) coins += o->compareTag(tags::Coin);
        benchmark::DoNotOptimize(coins);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.all.size()));
}
BENCHMARK(BM_CompareTag);

}  // namespace
