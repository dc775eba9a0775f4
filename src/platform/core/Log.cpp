#include "platform/core/Log.h"

#include <cstdio>
#include <set>

#include "platform/core/Trace.h"

namespace platform {

namespace {
bool gQuiet = false;
}

void Log::line(std::string_view message) {
    if (!gQuiet) std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    Trace::get().record("log", {{"line", message}});
}

void Log::once(std::string_view key, std::string_view message) {
    static std::set<std::string, std::less<>> seen;
    if (seen.count(key)) return;
    seen.emplace(key);
    line(message);
}

void Log::setQuiet(bool quiet) {
    gQuiet = quiet;
}

}  // namespace platform
