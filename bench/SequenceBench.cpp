// A timed sequence started, resumed once and finished: the cost every countdown, combo and dialog of
// the game pays each time it runs.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/sequence/Sequence.h"

using namespace platform;

namespace {

class Host : public ComponentOf<Host> {
  public:
    int finished = 0;
    Sequence Once() {
        co_await waitSeconds(0);  // resumes in the next frame's sequence pass
        ++finished;
    }
};

// Many sequences per frame, so the frame's own cost is spread thin: the figure is per sequence.
void BM_SequenceStartResumeFinish(benchmark::State& state) {
    const int perFrame = static_cast<int>(state.range(0));
    Engine engine;
    Host& host = engine.createObject("host").addComponent<Host>();
    engine.frame(1.0 / 60);
    for (auto _ : state) {
        for (int i = 0; i < perFrame; ++i) host.startSequence(host.Once());
        engine.frame(1.0 / 60);
    }
    benchmark::DoNotOptimize(host.finished);
    state.SetItemsProcessed(state.iterations() * perFrame);
    state.counters["per_sequence"] =
        benchmark::Counter(static_cast<double>(perFrame),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequenceStartResumeFinish)->Arg(1)->Arg(300)->Arg(1000);

// The frame of an empty scene, to read the figure above for one sequence per frame.
void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.frame(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
