// Calls the engine cannot serve because of how they were made: an object parented under its own child,
// a destroyed object used as a parent, a reference followed to an object that is gone. Instead of
// recursing without end or reading freed memory, the engine says what is wrong. A debug build (the
// sanitizer build) stops right there, so that a test shows the caller; a release build logs it once
// under `key` and the call does what its comment says (mostly nothing).
#pragma once

#include <string_view>

namespace platform {

void misuse(std::string_view key, std::string_view message);

// A misuse with no way on (a reference to nothing, dereferenced): said, then stopped in every build.
[[noreturn]] void fatalMisuse(std::string_view message);

}  // namespace platform
