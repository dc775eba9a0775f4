// A save of the whole preference store (30 keys), through the temporary file, fsync, backup link,
// rename and folder sync: the cost the game pays on every change of progress.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// On the disk the game would use: $TORCHTOMB_SAVE_DIR, else a folder beside the working directory
// (the system's temporary folder may live in memory, where fsync costs nothing).
fs::path benchFolder() {
    const char* base = std::getenv("TORCHTOMB_SAVE_DIR");
    fs::path root = base && *base ? fs::path(base) : fs::current_path();
    return root / ("bench-prefs-" + std::to_string(::getpid()));
}

void BM_SaveThirtyKeys(benchmark::State& state) {
    Log::setQuiet(true);
    const fs::path dir = benchFolder();
    fs::remove_all(dir);
    {
        PreferenceStore store;
        if (!store.open(dir.string())) {
            state.SkipWithError("cannot open the store folder");
            return;
        }
        for (int k = 0; k < 30; ++k) store.setInt("key" + std::to_string(k), k * 1000);
        store.save();
        int round = 0;
        for (auto _ : state) {
            store.setInt("key0", ++round);
            if (!store.save()) state.SkipWithError("save failed");
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveThirtyKeys)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
