// One frame of a dense tomb level, heavier than any of the game's: 2,000 objects on a 60 x 60 m level
// walled into rooms; 400 colliders of which 150 are triggers (120 pick-ups and the contact volumes of
// 30 enemies); the 30 enemies on navigation agents chase an explorer who runs round the level with a
// character controller; 300 timed sequences are running and 100 tweens. The scaled variants put 2, 4
// and 8 times the enemies, colliders and objects on the same level (the walls, torches and lamps stay):
// a frame should cost no more than about that many times the first one's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/sequence/Sequence.h"
#include "platform/tween/Tweens.h"
#include "state/GameTags.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The explorer runs a loop round the level through its doorways, on a route planned once.
class Runner : public ComponentOf<Runner> {
  public:
    std::vector<Vec3> route;
    Runner() { setTicks(tick::kUpdate); }
    void update() override {
        if (route.empty()) return;
        Vec3 step = route[next_] - object().position();
        step.y = 0;
        if (glm::length(step) < 0.3f) {
            next_ = (next_ + 1) % route.size();
            return;
        }
        const float most = 6.f * gameTime().frameSeconds();
        if (glm::length(step) > most) step = glm::normalize(step) * most;
        const Vec3 before = object().position();
        getComponent<CharacterController>()->move(step);
        // Caught on a door post: make for the next corner instead.
        if (glm::length(object().position() - before) < 0.1f * most) next_ = (next_ + 1) % route.size();
    }

  private:
    size_t next_ = 0;
};

// An enemy re-aims at the explorer every physics step, as the game's pursuit does.
class Chaser : public ComponentOf<Chaser> {
  public:
    ObjectRef target;
    Chaser() { setTicks(tick::kPhysicsStep); }
    void physicsStep() override {
        if (target) getComponent<NavAgent>()->setDestination(target->position());
    }
    void visitRefs(RefVisitor& visit) override { visit(target); }
};

// A pick-up: counts the entries of whatever walks through it.
class Pickup : public ComponentOf<Pickup> {
  public:
    static inline long entries = 0;
    void onEnterTrigger(Collider&) override { ++entries; }
};

// Three sequences as the game runs them: a one-second countdown that starts a fresh copy of itself,
// a flicker on an uneven beat, and a poll that looks every frame.
class Torch : public ComponentOf<Torch> {
  public:
    float flicker = 0.3f;
    long ticks = 0;
    void start() override {
        startSequence(Countdown());
        startSequence(Flicker());
        startSequence(Poll());
    }
    Sequence Countdown() {
        co_await second_;
        ++ticks;
        startSequence(Countdown());
    }
    Sequence Flicker() {
        for (;;) {
            co_await waitSeconds(flicker);
            ++ticks;
        }
    }
    Sequence Poll() {
        for (;;) {
            co_await nextFrame();
            ++ticks;
        }
    }

  private:
    Wait second_{1.f};
};

NavBuildSettings walledLevel() {
    NavBuildSettings s;
    s.floors = {NavFloor::fromCenterSize({0, 0, 0}, {60, 0, 60})};
    const float h = 3, y = 1.5f, t = 0.6f;
    s.walls = {{{0, y, 30}, {60, h, t}},
               {{0, y, -30}, {60, h, t}},
               {{30, y, 0}, {t, h, 60}},
               {{-30, y, 0}, {t, h, 60}}};
    // Nine rooms of 20 m: two inner wall lines each way with a 3 m doorway into every room.
    for (int axis = 0; axis < 2; ++axis)
        for (float line : {-10.f, 10.f}) {
            float from = -30;
            for (int room = 0; room < 3; ++room) {
                const float door = -30 + 20.f * float(room) + 8.5f;
                const float length = door - from, mid = from + length * 0.5f;
                s.walls.push_back(axis == 0 ? NavBox{{line, y, mid}, {t, h, length}}
                                            : NavBox{{mid, y, line}, {length, h, t}});
                from = door + 3;
            }
            const float length = 30 - from, mid = from + length * 0.5f;
            s.walls.push_back(axis == 0 ? NavBox{{line, y, mid}, {t, h, length}}
                                        : NavBox{{mid, y, line}, {length, h, t}});
        }
    // Pillars to make up 40 boxes.
    for (int i = 0; s.walls.size() < 40; ++i)
        s.walls.push_back({{-25.f + 5.f * float(i % 11), y, -25.f + 50.f * float(i / 11)}, {1, h, 1}});
    return s;
}

struct DenseScene {
    Engine engine{EngineConfig{7u}};
    int colliders = 0, triggers = 0;

    explicit DenseScene(int scale = 1) {
        Log::setQuiet(true);
        Random& rnd = engine.random();
        auto anywhere = [&](float y) { return Vec3{rnd.range(-28.f, 28.f), y, rnd.range(-28.f, 28.f)}; };
        // Plain children (models, parts, decorations) make up the object count.
        auto decorate = [&](Object& o, int count) {
            for (int i = 0; i < count; ++i)
                engine.createObject("part", &o).setLocalPosition({0, 0.1f * float(i), 0});
        };

        const NavBuildSettings level = walledLevel();
        engine.navigation().build(level);
        for (const NavBox& wall : level.walls) {
            Object& o = engine.createObject("Wall");
            o.setPosition(wall.center);
            o.addComponent<BoxCollider>(wall.size);
            ++colliders;
            decorate(o, 10);
        }

        Object& player = engine.createObject("Player");
        player.setTag(tags::Player);
        player.setPosition({20, 0, 0});
        auto& controller = player.addComponent<CharacterController>();
        controller.radius = 0.4f;
        controller.height = 1.8f;
        controller.center = {0, 0.9f, 0};
        player.addComponent<CapsuleCollider>(0.4f, 1.8f).center = {0, 0.9f, 0};
        ++colliders;
        auto& runner = player.addComponent<Runner>();
        for (int i = 0; i < 8; ++i) {
            const float a = 0.785398f * float(i), b = 0.785398f * float(i + 1);
            std::vector<Vec3> corners;
            engine.navigation().findPath({20 * std::cos(a), 0, 20 * std::sin(a)},
                                         {20 * std::cos(b), 0, 20 * std::sin(b)}, corners);
            runner.route.insert(runner.route.end(), corners.begin(), corners.end());
        }
        decorate(player, 9);

        for (int i = 0; i < 30 * scale; ++i) {
            Object& o = engine.createObject("Mummy");
            o.setTag(tags::Enemy);
            o.setPosition(anywhere(0));
            // The enemy's contact volume: a trigger, as its touch is what harms the explorer.
            o.addComponent<CapsuleCollider>(0.4f, 1.8f, true).center = {0, 0.9f, 0};
            ++colliders;
            ++triggers;
            auto& agent = o.addComponent<NavAgent>();
            agent.speed = 2.5f + 0.05f * float(i % 30);
            agent.stoppingDistance = 1.2f;
            o.addComponent<Chaser>().target = player;
            decorate(o, 9);
        }

        // Coins and gems along the explorer's loop and scattered over the level.
        for (int i = 0; i < 120 * scale; ++i) {
            Object& o = engine.createObject("Coin");
            o.setTag(tags::Coin);
            const float a = 0.0524f * float(i) / float(scale);
            o.setPosition(i % 2 ? Vec3{20 * std::cos(a), 0.5f, 20 * std::sin(a)} : anywhere(0.5f));
            o.addComponent<SphereCollider>(0.4f, true);
            o.addComponent<Pickup>();
            ++colliders;
            ++triggers;
            decorate(o, 2);
        }

        while (colliders < 400 * scale) {
            Vec3 p = anywhere(0.5f);
            const float r = std::sqrt(p.x * p.x + p.z * p.z);
            if (r > 15 && r < 25) continue;  // off the explorer's route, which they would block for good
            Object& o = engine.createObject("Crate");
            o.setPosition(p);
            o.addComponent<BoxCollider>(Vec3(1, 1, 1));
            ++colliders;
            decorate(o, 2);
        }

        for (int i = 0; i < 100; ++i) {
            Object& o = engine.createObject("Torch");
            o.setPosition(anywhere(2));
            o.addComponent<Torch>().flicker = rnd.range(0.05f, 1.f);
        }

        for (int i = 0; i < 100; ++i) {
            Object& o = engine.createObject("Lamp");
            o.setPosition(anywhere(2));
            TweenArgs args;
            args.duration = rnd.range(0.5f, 2.f);
            args.loop = i % 2 ? LoopType::PingPong : LoopType::Loop;
            if (i % 2) {
                args.value.y = 2.5f;
                engine.tweens().moveTo(o, std::move(args));
            } else {
                args.value.y = 360.f;
                engine.tweens().rotateBy(o, std::move(args));
            }
        }

        // Fill up to 2,000 with loose decorations.
        while (engine.objectCount() < 2000u * unsigned(scale))
            engine.createObject("Rubble").setPosition(anywhere(0));

        // A second of play, so that every start has run and the enemies are on their way.
        for (int i = 0; i < 60; ++i) engine.frame(kFrame);
    }
};

// The argument is the scale: 1 is the scene above.
void BM_DenseSceneFrame(benchmark::State& state) {
    DenseScene scene(static_cast<int>(state.range(0)));
    Engine& engine = scene.engine;
    const long entriesBefore = Pickup::entries;
    for (auto _ : state) engine.frame(kFrame);
    const double frames = double(state.iterations());
    state.counters["objects"] = double(engine.objectCount());
    state.counters["colliders"] = double(engine.physics().colliderCount());
    state.counters["triggers"] = double(scene.triggers);
    state.counters["agents"] = double(engine.navigation().agentCount());
    state.counters["sequences"] = double(engine.sequences().liveCount());
    state.counters["tweens"] = double(engine.tweens().count());
    state.counters["entries/s"] = double(Pickup::entries - entriesBefore) / (frames * kFrame);
}
BENCHMARK(BM_DenseSceneFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
