// The level as a player meets it, headless, in the game's own scenes:
// - a way out of a level pressed (the pause dialog's restart) to the first frame of play of the
//   level built anew: the loading scene with its interstitial request and sound, the asynchronous
//   build of the gameplay scene with the whole level interface, the level read from its file and
//   copied in, and the first frame of the new scene. Measured on level 2, the largest of levels 0-2.
//   Target: at most 50 ms of CPU.
// - the recorded play-through of level 0 (content/scenarios/level-00.json: objectives closed, the
//   mummy beaten, the chest opened, the coins swept up, the level won) as the program plays it with
//   --headless --scenario, at the fixed frame time of 1/60 s. Target: at least 200 times faster than
//   real time (the "realTime" counter: seconds of game per second of CPU).
// - one frame of level 29, the largest level, in the thick of play: the bot fights its way through
//   (its own choices included in the figure), from half a minute in.
#include <benchmark/benchmark.h>

#include <string>

#include "bot/LevelBot.h"
#include "frontends/headless/HeadlessRunner.h"
#include "frontends/headless/Scenario.h"
#include "frontends/headless/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Ui.h"
#include "scenes/GameContent.h"
#include "scenes/GameplayScene.h"
#include "scenes/LevelStart.h"
#include "scenes/LoadingScene.h"
#include "scenes/StartupScene.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"

namespace {

constexpr double kFrame = 1.0 / 60;

void registerGameScenes(platform::Engine& engine) {
    StartupScene::registerWith(engine.scenes());
    LoadingScene::registerWith(engine.scenes());
    GameplayScene::registerWith(engine.scenes());
    GameplayScene::useLevelFiles();
}

// In play: the gameplay scene is the active one and its explorer has been through a frame.
bool inPlay(platform::Engine& engine) {
    return engine.scenes().activeSceneName() == GameConstants::Game_Play_Screen && engine.find("Player");
}

// Frames through the loading screen until the level is in play again (at most ten seconds of game);
// returns the frames run, or 0 when the loading screen never came.
int runThroughLoadingUntilInPlay(platform::Engine& engine) {
    int frames = 0;
    bool loading = false;
    do {
        engine.frame(kFrame);
        ++frames;
        loading = loading || engine.scenes().activeSceneName() == GameConstants::Loading_Screen;
    } while (!(loading && inPlay(engine)) && frames < 600);
    return loading && inPlay(engine) ? frames : 0;
}

// Frames until the button is on screen (dialogs slide in); false when it never comes.
bool waitUntilShown(platform::Engine& engine, const char* operation) {
    for (int frames = 0; frames < 600; ++frames) {
        if (engine.ui().findShownButton(operation)) return true;
        engine.frame(kFrame);
    }
    return false;
}

bool pressWhenShown(platform::Engine& engine, const char* operation) {
    return waitUntilShown(engine, operation) && engine.ui().press(operation);
}

void BM_LevelRestartToFirstFrameOfPlay(benchmark::State& state) {
    platform::Log::setQuiet(true);
    GameConstants::restoreStartValues();
    platform::Engine engine;
    registerGameScenes(engine);
    LevelStart::enter(engine, 2, 0);
    int frames = runThroughLoadingUntilInPlay(engine);

    bool pressed = true;
    for (auto _ : state) {
        // The player closes the objectives and pauses: not part of the way out.
        state.PauseTiming();
        pressed = pressed && pressWhenShown(engine, "HideObjectiveDialog");
        pressed = pressed && pressWhenShown(engine, "PauseGame");
        engine.frame(kFrame);
        state.ResumeTiming();
        pressed = pressed && pressWhenShown(engine, "RestartGame");
        frames = runThroughLoadingUntilInPlay(engine);
    }
    state.counters["frames"] = frames;
    state.counters["inPlay"] = pressed && frames > 0;
    state.counters["level"] = GameConstants::currentLevel;
    GameConstants::restoreStartValues();
}
BENCHMARK(BM_LevelRestartToFirstFrameOfPlay)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Level0PlayThrough(benchmark::State& state) {
    platform::Log::setQuiet(true);
    headless::Scenario scenario;
    std::string error;
    const std::string path = GameContent::file("scenarios/level-00.json");
    if (!headless::Scenario::load(path, scenario, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double gameSeconds = 0;
    bool won = true;
    for (auto _ : state) {
        state.PauseTiming();
        GameConstants::restoreStartValues();
        state.ResumeTiming();

        platform::EngineConfig config;
        if (scenario.seed) config.seed = *scenario.seed;
        platform::Engine engine(config);
        headless::HeadlessRunner runner(engine, kFrame);
        registerGameScenes(engine);
        headless::ScenarioRunner scenarioRunner(runner);
        scenarioRunner.setLevelStarter([&engine](int level, const std::string& explorer, std::string& why) {
            return LevelStart::enter(engine, level, explorer, why);
        });
        const headless::ScenarioResult result = scenarioRunner.run(scenario);
        won = won && result.exitStatus == headless::kExitOk &&
              GameConstants::currentGameState == GameConstants::Level_Success;
        gameSeconds += engine.time().time();
    }
    state.counters["realTime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["won"] = won;
    GameConstants::restoreStartValues();
}
BENCHMARK(BM_Level0PlayThrough)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Level29FrameInPlay(benchmark::State& state) {
    platform::Log::setQuiet(true);
    GameConstants::restoreStartValues();
    platform::Engine engine;
    registerGameScenes(engine);
    LevelStart::enter(engine, 29, 1);
    LevelBot bot(engine);
    auto frame = [&] {
        engine.frame(kFrame);
        return bot.betweenFrames();
    };
    // Past the objectives and into the first fights.
    for (int i = 0; i < 30 * 60 && frame();) ++i;
    bool playing = true;
    for (auto _ : state) {
        if (!frame()) {
            playing = false;
            break;
        }
    }
    state.counters["playing"] = playing;
    state.counters["enemies"] = static_cast<double>(engine.findAllTagged(tags::Enemy).size());
    GameConstants::restoreStartValues();
}
BENCHMARK(BM_Level29FrameInPlay)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
