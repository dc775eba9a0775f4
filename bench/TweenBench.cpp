// Frame step 7 in a busy level: 100 running tweens (coins flying out, pulsing counters, spinning
// buttons) and 30 animation players cross-fading between clips that move four parts each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

using namespace platform;

// Runs 25 tweens of each of four kinds and times only the tween system's own pass, not a whole
// frame. The durations of 1e6 and the ping-pong loop keep the tweens from ending while the
// benchmark repeats, so each iteration has the same load.
static void BM_Advance100Tweens(benchmark::State& state) {
    Engine engine;
    Object& canvas = engine.createObject("canvas");
    for (int i = 0; i < 100; ++i) {
        Object& o = engine.createObject("o" + std::to_string(i), i % 4 == 0 ? &canvas : nullptr);
        const float f = static_cast<float>(i);
        switch (i % 4) {
            case 0:
                engine.tweens().scaleFrom(o,
                                          {.value = {.y = 1.25f}, .duration = 1, .loop = LoopType::PingPong});
                break;
            case 1:
                engine.tweens().moveTo(o, {.value = PartialVec3::of({f, 3, -f}), .duration = 1e6f});
                break;
            case 2:
                engine.tweens().rotateBy(o, {.value = {.z = 360}, .duration = 1e6f, .realTime = true});
                break;
            default:
                engine.tweens().shakeScale(o, {.value = {.x = 0.15f}, .duration = 1e6f});
                break;
        }
    }
    // One full frame runs before the clock starts, which keeps its cost out of the figure.
    engine.frame(1.0 / 60);
    for (auto _ : state) {
        engine.tweens().advance();
        benchmark::ClobberMemory();
    }
    // Read after the loop, so a tween that ended early would show as a count below 100.
    state.counters["tweens"] = static_cast<double>(engine.tweens().count());
}
BENCHMARK(BM_Advance100Tweens);

static void BM_Advance30AnimationPlayers(benchmark::State& state) {
    Engine engine;
    const char* parts[] = {"LeftFist", "RightFist", "LeftFoot", "RightFoot"};
    // The last key repeats the first, so the loop closes without a jump. For the run, 0.7 long,
    // the keys fall at 0, 0.35 and 0.7.
    auto makeClip = [&](std::string name, float length, float reach) {
        auto clip = std::make_shared<AnimationClip>(std::move(name), length, WrapMode::Loop);
        for (const char* p : parts)
            clip->track(p)
                .position(0, {0, 0, 0})
                .position(length * 0.5f, {0, 0, reach})
                .position(length, {0, 0, 0})
                .rotation(0, identityRotation())
                .rotation(length * 0.5f, eulerDegrees(30, 0, 0))
                .rotation(length, identityRotation());
        return std::shared_ptr<const AnimationClip>(clip);
    };
    auto walk = makeClip("Keth_Walk", 1.0f, 0.4f);
    auto run = makeClip("Keth_Run", 0.7f, 0.7f);
    std::vector<AnimationPlayer*> players;
    for (int i = 0; i < 30; ++i) {
        Object& model = engine.createObject("model");
        // The inner call makes a new limb for each part, so the parts are grandchildren of the
        // model. Their names are the ones the clips' tracks use.
        for (const char* p : parts) engine.createObject(p, &engine.createObject("limb", &model));
        auto& player = model.addComponent<AnimationPlayer>();
        player.addClip(walk);
        player.addClip(run);
        player.play("Keth_Walk");
        players.push_back(&player);
    }
    engine.frame(1.0 / 60);
    int frame = 0;
    // The fade turns round on iterations 0, 12, 24 and so on, every 0.2 s of animation time,
    // towards the clip that doesn't hold more than half the weight. Both clips must have been
    // added, as the state is used unchecked.
    for (auto _ : state) {
        // Every player is always in a cross-fade: two clips blend on every part.
        if (frame++ % 12 == 0)
            for (AnimationPlayer* p : players)
                p->crossFade(p->state("Keth_Walk")->weight() > 0.5f ? "Keth_Run" : "Keth_Walk");
        engine.animation().advance(1.f / 60);
        benchmark::ClobberMemory();
    }
    state.counters["players"] = static_cast<double>(engine.animation().count());
}
BENCHMARK(BM_Advance30AnimationPlayers);
