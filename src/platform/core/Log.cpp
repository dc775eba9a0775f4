/*
 * Sends a message to standard error unless the process-wide quiet flag is set, and to the current
 * engine's trace regardless of it.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"

namespace platform {

namespace {
std::atomic<bool> gQuiet = false;

// Keys said while no engine runs on the calling thread (the program's own set-up), for the process.
bool firstTimeWithoutEngine(std::string_view key) {
    static std::mutex guard;
    static std::set<std::string, std::less<>> seen;
    const std::lock_guard lock(guard);
    // Insertion reports true only for a new key, which then counts as said even if the log is
    // quiet at that moment.
    return seen.emplace(key).second;
}
}  // namespace

void Log::line(std::string_view message) {
    // The precision bounds the print, since a string_view need not end in a null byte.
    if (!gQuiet) std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    if (Engine::hasCurrent())
        Engine::current().trace().record(events::kLog, [&] { return nlohmann::json{{"line", message}}; });
}

void Log::once(std::string_view key, std::string_view message) {
    const bool first = Engine::hasCurrent() ? Engine::current().firstTime(key) : firstTimeWithoutEngine(key);
    if (first) line(message);
}

void Log::setQuiet(bool quiet) {
    gQuiet = quiet;
}

}  // namespace platform
