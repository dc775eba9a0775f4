/*
 * Reads a regular file into memory through a POSIX descriptor, up to a byte limit, and turns
 * whatever stops it into a status and a text. The kind and size are checked on the open descriptor
 * before any byte is read, and the limit is checked again as the text grows. Each way out after a
 * successful open closes the descriptor first, and a failed read hands back no partial text.
 */
#include "platform/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Picks the largest unit that divides the size evenly, so the limit is never rounded: 4194304
// gives "4 MB", 1536 gives "1536 bytes".
std::string sizeInWords(size_t bytes) {
    if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string TextFile::Read::problem() const {
    switch (status) {
        case Status::Ok:
            return "";
        case Status::Missing:
            return "cannot be read: no such file";
        case Status::Refused:
            return error;
        case Status::Unreadable:
            return "cannot be read: " + error;
    }
    return error;
}

TextFile::Read TextFile::read(const std::string& path, size_t mostBytes) {
    Read result;
    auto fail = [&](Read::Status status, std::string error) {
        result.status = status;
        result.error = std::move(error);
        result.text.clear();
        return result;
    };
    // Not blocking: opening a pipe nobody writes to would wait for good.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Missing is the status a Read starts with, so nothing needs filling in.
        if (errno == ENOENT) return result;
        return fail(Read::Status::Unreadable, std::strerror(errno));
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // Kept before close, which may set errno itself.
        const int err = errno;
        ::close(fd);
        return fail(Read::Status::Unreadable, std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(Read::Status::Refused,
                    S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file");
    }
    const std::string tooLarge = "is larger than " + sizeInWords(mostBytes);
    if (static_cast<unsigned long long>(st.st_size) > mostBytes) {
        ::close(fd);
        return fail(Read::Status::Refused, tooLarge);
    }
    // The size may still grow while it is read: never more than the limit.
    char buffer[16384];
    for (;;) {
        // A read broken off by a signal (EINTR) goes round again; zero bytes means the end of the
        // file.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            result.text.append(buffer, static_cast<size_t>(n));
            if (result.text.size() > mostBytes) {
                ::close(fd);
                return fail(Read::Status::Refused, tooLarge);
            }
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            const int err = errno;
            ::close(fd);
            return fail(Read::Status::Unreadable, std::strerror(err));
        }
    }
    ::close(fd);
    result.status = Read::Status::Ok;
    return result;
}

}  // namespace platform
