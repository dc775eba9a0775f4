// The engine's log: one line per message to standard error and to the trace.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Log {
  public:
    static void line(std::string_view message);
    // Logs `message` only the first time `key` is seen in this process.
    static void once(std::string_view key, std::string_view message);
    // Silences standard error (tests and benchmarks); the trace still receives the lines.
    static void setQuiet(bool quiet);
};

}  // namespace platform
