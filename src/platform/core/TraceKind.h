// The name of a kind of trace event. Kinds are constants, each defined once beside the code that
// records it (the engine's in platform/core/TraceEvents.h, the game's on the game side), and
// docs/trace.md lists every one with its fields; a test holds the two together.
#pragma once

#include <string_view>

namespace platform {

struct TraceKind {
    constexpr explicit TraceKind(std::string_view kindName) : name(kindName) {}
    std::string_view name;
};

}  // namespace platform
