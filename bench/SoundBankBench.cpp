// Synthesising the whole clip bank at start-up: the target is under 50 ms of CPU.
#include <benchmark/benchmark.h>

#include "audio/SoundBank.h"
#include "audio/SoundManager.h"

static void BM_SoundBankFill(benchmark::State& state) {
    for (auto _ : state) {
        SoundManager manager;
        SoundBank::fill(manager);
        benchmark::DoNotOptimize(manager.menuMusic);
    }
}
BENCHMARK(BM_SoundBankFill)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
