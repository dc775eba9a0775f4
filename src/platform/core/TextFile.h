// Reads a whole file the game was given (the store, a level file, a scenario) with the limits any such
// file keeps: a regular file of at most a few megabytes. A folder, a device that never ends
// (/dev/zero), a pipe that may never be written to, or a file far larger than any the game writes is
// refused with a reason instead of being read into memory until the process dies.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class TextFile {
  public:
    static constexpr size_t kMostBytes = 4u << 20;

    struct Read {
        enum class Status { Ok, Missing, Refused, Unreadable };
        Status status = Status::Missing;
        std::string text;
        std::string error;  // why it was refused or could not be read: "is not a regular file"
        bool ok() const { return status == Status::Ok; }
        // What went wrong, for a message that names the file first: "cannot be read: no such file",
        // "is not a regular file".
        std::string problem() const;
    };

    static Read read(const std::string& path, size_t mostBytes = kMostBytes);
};

}  // namespace platform
