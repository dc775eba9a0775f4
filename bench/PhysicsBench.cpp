// One physics step of a dense level: 400 colliders (150 triggers) and 40 moving bodies on 60 x 60 m,
// with the bodies walking about so that entries keep happening; plus a ray cast and a controller move
// in the same level, alone and as a frame has them: after the creatures moved.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {
class Counter : public ComponentOf<Counter> {
  public:
    static inline long entries = 0;
    void onEnterTrigger(Collider&) override { ++entries; }
};

struct DenseLevel {
    Engine engine;
    std::vector<Object*> walkers;
    CharacterController* player = nullptr;
    int colliders = 0, triggers = 0;

    DenseLevel() {
        Log::setQuiet(true);
        Random random(11);
        Object& level = engine.createObject("level");
        auto place = [&](const char* name, Vec3 at) -> Object& {
            Object& o = engine.createObject(name, &level);
            o.setPosition(at);
            return o;
        };
        auto count = [&](Collider& c) {
            ++colliders;
            if (c.trigger) ++triggers;
        };
        count(place("floor", Vec3(0, -0.5f, 0)).addComponent<BoxCollider>(Vec3(60, 1, 60)));
        for (int side = 0; side < 4; ++side) {
            Object& wall = place("wall", Vec3(side < 2 ? (side ? 30.f : -30.f) : 0, 1.5f,
                                              side < 2 ? 0 : (side == 3 ? 30.f : -30.f)));
            if (side >= 2) wall.setRotation(eulerDegrees(0, 90, 0));
            count(wall.addComponent<BoxCollider>(Vec3(1, 3, 60)));
        }
        // Rooms: short wall pieces, pillars and props.
        for (int i = 0; i < 205; ++i) {
            Object& o = place("prop", Vec3(random.range(-28.f, 28.f), 1, random.range(-28.f, 28.f)));
            if (i % 3 == 0) {
                count(o.addComponent<CapsuleCollider>(0.4f, 3.f));
            } else {
                if (i % 2) o.setRotation(eulerDegrees(0, 90, 0));
                count(o.addComponent<BoxCollider>(Vec3(random.range(0.5f, 4.f), 2, random.range(0.5f, 1.f))));
            }
        }
        // Pick-ups: coins, gems, potions.
        for (int i = 0; i < 110; ++i) {
            Object& o = place("coin", Vec3(random.range(-28.f, 28.f), 0.5f, random.range(-28.f, 28.f)));
            count(o.addComponent<SphereCollider>(0.3f, true));
            o.addComponent<Counter>();
        }
        // Moving bodies: the explorer, walking creatures, a few crates that fall and rest.
        for (int i = 0; i < 40; ++i) {
            Object& o = place(
                "walker", Vec3(random.range(-26.f, 26.f), i >= 36 ? 2.f : 0.f, random.range(-26.f, 26.f)));
            if (i == 0) {
                player = &o.addComponent<CharacterController>();
                player->center = Vec3(0, 1, 0);
            } else {
                Rigidbody& rb = o.addComponent<Rigidbody>();
                rb.kinematic = i < 36;
            }
            Collider& body = o.addComponent<CapsuleCollider>(0.4f, 1.8f);
            body.center = Vec3(0, 0.9f, 0);
            count(body);
            Object& reach = engine.createObject("reach", &o);
            reach.setLocalPosition(Vec3(0, 1, 0.5f));
            count(reach.addComponent<SphereCollider>(0.6f, true));
            o.addComponent<Counter>();
            if (i < 36) walkers.push_back(&o);
        }
        engine.frame(0.02);
    }

    void walk(long tick) {
        for (size_t i = 0; i < walkers.size(); ++i) {
            float a = 0.05f * static_cast<float>(tick) + static_cast<float>(i);
            walkers[i]->translate(Vec3(std::cos(a), 0, std::sin(a)) * 0.08f);
        }
    }
};
}  // namespace

static void BM_PhysicsStepDenseLevel(benchmark::State& state) {
    DenseLevel level;
    long tick = 0;
    Counter::entries = 0;
    for (auto _ : state) {
        if (state.range(0)) level.walk(tick);
        ++tick;
        level.engine.physics().step(0.02f);
    }
    state.counters["colliders"] = level.colliders;
    state.counters["triggers"] = level.triggers;
    state.counters["entries/step"] = static_cast<double>(Counter::entries) / static_cast<double>(tick);
}
BENCHMARK(BM_PhysicsStepDenseLevel)->ArgName("walking")->Arg(0)->Arg(1);

// The bumper camera's ray: 2.5 m behind the explorer.
static void BM_RaycastDenseLevel(benchmark::State& state) {
    DenseLevel level;
    Random random(3);
    for (auto _ : state) {
        RayHit hit;
        Vec3 from(random.range(-28.f, 28.f), 1, random.range(-28.f, 28.f));
        benchmark::DoNotOptimize(level.engine.physics().raycast(from, Vec3(0, 0, -1), 2.5f, hit));
    }
}
BENCHMARK(BM_RaycastDenseLevel);

// One frame of the explorer's walk: a move of 4 m/s over 1/60 s.
static void BM_ControllerMoveDenseLevel(benchmark::State& state) {
    DenseLevel level;
    long tick = 0;
    for (auto _ : state) {
        float a = 0.01f * static_cast<float>(tick++);
        level.player->move(Vec3(std::cos(a), 0, std::sin(a)) * (4.f / 60));
    }
}
BENCHMARK(BM_ControllerMoveDenseLevel);

// The queries of one frame: the creatures walk (moved by game code), then the explorer moves and the
// bumper camera casts its ray; the move catches up with the creatures' new places first.
static void BM_QueriesAfterWalkDenseLevel(benchmark::State& state) {
    DenseLevel level;
    long tick = 0;
    for (auto _ : state) {
        level.walk(tick);
        float a = 0.01f * static_cast<float>(tick++);
        level.player->move(Vec3(std::cos(a), 0, std::sin(a)) * (4.f / 60));
        RayHit hit;
        const Vec3 from = level.player->object().position() + Vec3(0, 1.5f, 0);
        const Vec3 back(-std::cos(a), 0, -std::sin(a));
        benchmark::DoNotOptimize(level.engine.physics().raycast(from, back, 2.5f, hit));
    }
}
BENCHMARK(BM_QueriesAfterWalkDenseLevel);

// The creatures' walk alone, which the two benchmarks above with walking include.
static void BM_WalkDenseLevel(benchmark::State& state) {
    DenseLevel level;
    long tick = 0;
    for (auto _ : state) level.walk(tick++);
}
BENCHMARK(BM_WalkDenseLevel);
