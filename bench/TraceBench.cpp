// One trace event of the kind the game records most (a sound request with its id and clip), through
// the running engine as game code reaches it: with the trace off, the cost every run without a trace
// pays for each event; with it kept in memory, the cost of a scripted run's trace.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Trace.h"

namespace {

constexpr platform::TraceKind kSound{"sound"};

void BM_TraceEvent(benchmark::State& state) {
    const bool on = state.range(0) != 0;
    platform::Engine engine;
    engine.trace().setKeepInMemory(on);
    int id = 0;
    const char* clip = "coinPickSound";
    for (auto _ : state) {
        platform::engine().trace().record(kSound, [&] {
            return nlohmann::json{{"id", ++id}, {"clip", clip}};
        });
        if (on && engine.trace().events().size() >= 4096) {
            state.PauseTiming();
            engine.trace().clear();
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(id);
}
BENCHMARK(BM_TraceEvent)->ArgName("on")->Arg(0)->Arg(1);

}  // namespace
