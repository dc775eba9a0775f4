#include "platform/core/Misuse.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"

namespace platform {

void misuse([[maybe_unused]] std::string_view key, std::string_view message) {
#ifndef NDEBUG
    fatalMisuse(message);
#else
    Log::once(std::string("misuse.") + std::string(key), std::string("engine: ") + std::string(message));
#endif
}

void fatalMisuse(std::string_view message) {
    // On standard error even when the log is quiet: this is the last thing the process says.
    const std::string line = "engine: " + std::string(message);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    if (Engine::hasCurrent()) {
        Trace& trace = Engine::current().trace();
        trace.record(events::kLog, [&] { return nlohmann::json{{"line", line}}; });
        trace.closeFile();
    }
    std::abort();
}

}  // namespace platform
