// Frames per second of the desktop renderer at 1280 x 720 under Mesa's software rasteriser: the
// "RenderBench" scene (2,000 shapes, 8 point lights, a full interface panel) and the demo, both from
// examples/desktop-demo. Uses the display in DISPLAY, or starts its own Xvfb. Try `taskset -c 0,1` for
// the figure on two cores.
#include <benchmark/benchmark.h>

#ifdef TT_HAVE_DESKTOP
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "DemoScene.h"
#include "frontends/desktop/DesktopApp.h"
#include "frontends/desktop/VirtualDisplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

namespace {

bool haveDisplay(std::string& reason) {
    static desktop::VirtualDisplay display;
    static bool ok = [&] {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        if (std::getenv("DISPLAY")) return true;
        return display.start(reason, 1280, 720);
    }();
    return ok;
}

void runScene(benchmark::State& state, const char* scene) {
    std::string reason;
    if (!haveDisplay(reason)) {
        state.SkipWithError(("no display: " + reason).c_str());
        return;
    }
    platform::Log::setQuiet(true);
    {
        platform::Engine engine;
        demo::registerDemoScenes(engine);
        desktop::DesktopOptions options;
        options.audio = false;
        options.vsync = false;
        std::string message;
        auto app = desktop::DesktopApp::open(engine, options, message);
        if (!app) {
            state.SkipWithError(message.c_str());
            return;
        }
        app->setFixedFrameTime(1.0 / 60.0);
        engine.scenes().loadScene(scene);
        for (int i = 0; i < 10; ++i) app->frame();  // build the scene, fill the glyph atlas
        desktop::FrameStats stats;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            app->frame();
            stats.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.counters["median_ms"] = stats.median() * 1000;
        state.counters["p95_ms"] = stats.percentile(95) * 1000;
        state.counters["fps_median"] = stats.fpsAtMedian();
        state.SetLabel(app->window().glRenderer());
    }
    SDL_Quit();
}

void BM_RenderBenchScene(benchmark::State& state) {
    runScene(state, "RenderBench");
}
void BM_DemoScene(benchmark::State& state) {
    runScene(state, "Demo");
}

}  // namespace

BENCHMARK(BM_RenderBenchScene)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_DemoScene)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

#else

namespace {
void BM_RenderBenchScene(benchmark::State& state) {
    state.SkipWithError("built without the desktop front end (TT_DESKTOP=OFF)");
    for (auto _ : state) {
    }
}
}  // namespace
BENCHMARK(BM_RenderBenchScene);

#endif
