// The bot playing a whole level headless, as `torchtomb --headless --level N --bot --seed 7` plays it
// (the same scripted run: the game's scenes from the level's start, the bot's choices, its dialog's
// last seconds), from a new engine to the run's end, content loading and start-up included. The
// "realTime" counter is seconds of game per second of CPU. Target: at least 500 times real time on
// every one of the thirty levels, the first explorer playing.
#include <benchmark/benchmark.h>

#include "app/ScriptedRun.h"
#include "frontends/headless/HeadlessRunner.h"
#include "frontends/headless/Scenario.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "state/GameConstants.h"

namespace {

void BM_BotPlaysLevel(benchmark::State& state) {
    platform::Log::setQuiet(true);
    headless::Scenario scenario;
    scenario.level = static_cast<int>(state.range(0));
    scenario.explorer = "0";
    scenario.timeLimit = 3600;  // the bot's run ends with its level
    app::ScriptedRun::Options options;
    options.seed = 7;
    options.bot = true;
    double gameSeconds = 0;
    bool won = true;
    for (auto _ : state) {
        state.PauseTiming();
        GameConstants::restoreStartValues();  // a new program starts with them
        state.ResumeTiming();
        app::ScriptedRun run(scenario, options);
        headless::HeadlessRunner runner(run.engine(), options.frameTime);
        if (run.start())
            while (run.betweenFrames()) run.engine().frame(options.frameTime);
        won = won && run.exitStatus(run.finish()) == headless::kExitOk;
        gameSeconds += run.engine().time().time();
    }
    state.counters["realTime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["won"] = won;
    GameConstants::restoreStartValues();
}
BENCHMARK(BM_BotPlaysLevel)
    ->DenseRange(0, 29)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
