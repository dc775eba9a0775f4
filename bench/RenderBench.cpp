// Frames per second of the desktop renderer at 1280 x 720 under Mesa's software rasteriser: the
// "RenderBench" scene (2,000 shapes, 8 point lights, a full interface panel) and the demo, both from
// examples/desktop-demo, and level 29 in play with the bot driving (the game's own scenes and
// interface, from half a minute in). Uses the display in DISPLAY, or starts its own Xvfb. Try
// `taskset -c 0,1` for the figure on two cores. With RENDER_BENCH_PICTURES=DIR each run also writes
// the picture of its first measured frame there (renderbench.png, demo.png, level29.png), to compare
// the renderer's output before and after a change.
#include <benchmark/benchmark.h>

#ifdef TT_HAVE_DESKTOP
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "DemoScene.h"
#include "bot/LevelBot.h"
#include "frontends/desktop/DesktopApp.h"
#include "frontends/desktop/VirtualDisplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "scenes/GameplayScene.h"
#include "scenes/LevelStart.h"
#include "scenes/LoadingScene.h"
#include "scenes/StartupScene.h"
#include "state/GameConstants.h"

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

constexpr double kFrame = 1.0 / 60;

std::unique_ptr<desktop::DesktopApp> openWindow(benchmark::State& state, platform::Engine& engine) {
    std::string reason;
    if (!haveDisplay(reason)) {
        state.SkipWithError(("no display: " + reason).c_str());
        return nullptr;
    }
    desktop::DesktopOptions options;
    options.audio = false;
    options.vsync = false;
    auto app = desktop::DesktopApp::open(engine, options, reason);
    if (!app) {
        state.SkipWithError(reason.c_str());
        return nullptr;
    }
    app->setFixedFrameTime(kFrame);
    return app;
}

// Times each frame of the app (the engine's frame, its drawing and the swap), then `next` (the game's
// script between frames); ends early when either says the run is over. `picture`: the file name for
// RENDER_BENCH_PICTURES.
void measureFrames(benchmark::State& state, desktop::DesktopApp& app, const char* picture,
                   const std::function<bool()>& next) {
    const char* pictures = std::getenv("RENDER_BENCH_PICTURES");
    if (pictures) app.captureNextFrame();
    desktop::FrameStats stats;
    bool first = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool going = app.frame();
        stats.add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (first && pictures) {
            std::string error;
            if (!app.writeScreenshot(std::string(pictures) + "/" + picture, error))
                platform::Log::line("render bench: " + error);
        }
        first = false;
        if (!going || !next()) {
            state.SkipWithError("the run ended before its frames were measured");
            break;
        }
    }
    state.counters["median_ms"] = stats.median() * 1000;
    state.counters["p95_ms"] = stats.percentile(95) * 1000;
    state.counters["fps_median"] = stats.fpsAtMedian();
    state.SetLabel(app.window().glRenderer());
}

void runScene(benchmark::State& state, const char* scene, const char* picture) {
    platform::Log::setQuiet(true);
    {
        platform::Engine engine;
        demo::registerDemoScenes(engine);
        auto app = openWindow(state, engine);
        if (!app) return;
        engine.scenes().loadScene(scene);
        for (int i = 0; i < 10; ++i) app->frame();  // build the scene, fill the glyph atlas
        measureFrames(state, *app, picture, [] { return true; });
    }
    SDL_Quit();
}

void BM_RenderBenchScene(benchmark::State& state) {
    runScene(state, "RenderBench", "renderbench.png");
}
void BM_DemoScene(benchmark::State& state) {
    runScene(state, "Demo", "demo.png");
}

// Level 29, the largest level, as the player sees it in the window: the bot plays it (with the woman,
// seed 1) for half a minute without drawing, then the window opens and each frame is drawn and timed
// while the bot fights on.
void BM_Level29InPlay(benchmark::State& state) {
    platform::Log::setQuiet(true);
    GameConstants::restoreStartValues();
    {
        platform::Engine engine;
        StartupScene::registerWith(engine.scenes());
        LoadingScene::registerWith(engine.scenes());
        GameplayScene::registerWith(engine.scenes());
        GameplayScene::useLevelFiles();
        engine.ui().setScreenSize(1280, 720);
        LevelStart::enter(engine, 29, 1);
        LevelBot bot(engine);
        bool playing = true;
        for (int i = 0; i < 30 * 60 && playing; ++i) {
            engine.frame(kFrame);
            playing = bot.betweenFrames();
        }
        auto app = openWindow(state, engine);
        if (!app) return;
        for (int i = 0; i < 10 && playing; ++i) playing = app->frame() && bot.betweenFrames();
        if (!playing) {
            state.SkipWithError("the bot's run ended before its frames were measured");
            return;
        }
        measureFrames(state, *app, "level29.png", [&] { return bot.betweenFrames(); });
    }
    GameConstants::restoreStartValues();
    SDL_Quit();
}

}  // namespace

BENCHMARK(BM_RenderBenchScene)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_DemoScene)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_Level29InPlay)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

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
