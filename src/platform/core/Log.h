// The engine's log: one line per message to standard error and to the trace of the calling thread's
// current engine (none while no engine runs there).
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Log {
  public:
    static void line(std::string_view message);
    // Logs `message` only the first time the current engine sees `key` (with no engine on the thread:
    // the first time in the process), so what one run logs does not hang on what another said.
    static void once(std::string_view key, std::string_view message);
    // Silences standard error (tests and benchmarks); the trace still receives the lines.
    static void setQuiet(bool quiet);
};

}  // namespace platform
