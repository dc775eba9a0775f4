#include "platform/core/Misuse.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace platform {

void misuse(std::string_view key, std::string_view message) {
#ifndef NDEBUG
    fatalMisuse(message);
#else
    Log::once(std::string("misuse.") + std::string(key), std::string("engine: ") + std::string(message));
#endif
}

void fatalMisuse(std::string_view message) {
    Log::line(std::string("engine: ") + std::string(message));
    std::fflush(stderr);
    std::abort();
}

}  // namespace platform
