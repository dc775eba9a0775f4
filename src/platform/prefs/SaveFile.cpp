#include "platform/prefs/SaveFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/core/TextFile.h"

namespace platform {

namespace {

std::string errnoText(int err) {
    return std::strerror(err);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// mkdir -p, owner-only: the save folder holds nobody else's business.
bool makeDirectories(const std::string& dir, std::string& error) {
    if (dir.empty()) {
        error = "no folder given";
        return false;
    }
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot create " + partial + ": " + errnoText(errno);
            return false;
        }
    }
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = dir + " is not a folder";
        return false;
    }
    return true;
}

bool syncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    // Some file systems refuse fsync on a folder; the rename itself is still atomic there.
    if (!ok && (errno == EINVAL || errno == ENOTSUP)) ok = true;
    ::close(fd);
    return ok;
}

}  // namespace

SaveFile::SaveFile(std::string directory, std::string fileName) : directory_(std::move(directory)) {
    while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
    path_ = directory_ + "/" + fileName;
}

SaveFile::~SaveFile() {
    if (lockFd_ >= 0) ::close(lockFd_);  // closing lets go of the lock
}

bool SaveFile::prepare(std::string& error) {
    return makeDirectories(directory_, error);
}

SaveFile::Lock SaveFile::lock() {
    if (lockFd_ >= 0) return Lock::Held;
    const std::string lockPath = directory_ + "/store.lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return Lock::Unavailable;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Lock::Busy : Lock::Unavailable;
    }
    lockFd_ = fd;
    return Lock::Held;
}

SaveFile::ReadResult SaveFile::read(const std::string& path) const {
    // A store is a small regular file; anything else (a folder, a device, a pipe, a huge file) counts
    // as unreadable and is kept aside like one.
    TextFile::Read file = TextFile::read(path);
    ReadResult result;
    switch (file.status) {
        case TextFile::Read::Status::Missing:
            return result;
        case TextFile::Read::Status::Ok:
            result.status = ReadResult::Status::Ok;
            break;
        case TextFile::Read::Status::Refused:
        case TextFile::Read::Status::Unreadable:
            result.status = ReadResult::Status::Unreadable;
            break;
    }
    result.text = std::move(file.text);
    result.error = std::move(file.error);
    return result;
}

std::optional<std::string> SaveFile::moveAside(const std::string& path, const std::string& label) const {
    for (int n = 1; n < 10000; ++n) {
        std::string target = path + "." + label + "-" + std::to_string(n);
        if (exists(target)) continue;
        if (::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
        syncFolder(directory_);
        return target;
    }
    return std::nullopt;
}

void SaveFile::discardTemp() const {
    const std::string stem = tempPath();
    ::unlink(stem.c_str());  // the single name older builds used
    const std::string prefix = stem.substr(directory_.size() + 1) + "-";
    DIR* dir = ::opendir(directory_.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind(prefix, 0) == 0) ::unlink((directory_ + "/" + name).c_str());
    }
    ::closedir(dir);
}

bool SaveFile::write(const std::string& text, bool keepBackup, std::string& error) {
    // A name of this write's own: two processes (or two saves) never share a half-written file.
    const std::string temp = tempPath() + "-" + std::to_string(::getpid()) + "-" + std::to_string(++writes_);
    auto fail = [&](const std::string& what, int err) {
        error = what + ": " + errnoText(err);
        ::unlink(temp.c_str());
        return false;
    };

    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return fail("cannot create " + temp, errno);
    if (std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
        int err = errno;
        std::fclose(f);
        return fail("cannot write " + temp, err);
    }
    if (stop(Step::WroteTemp)) {
        std::fclose(f);
        return false;
    }
    if (std::fflush(f) != 0) {
        int err = errno;
        std::fclose(f);
        return fail("cannot write " + temp, err);
    }
    if (stop(Step::FlushedTemp)) {
        std::fclose(f);
        return false;
    }
    if (::fsync(fileno(f)) != 0) {
        int err = errno;
        std::fclose(f);
        return fail("cannot sync " + temp, err);
    }
    if (std::fclose(f) != 0) return fail("cannot close " + temp, errno);
    if (stop(Step::SyncedTemp)) return false;

    // The backup is a second name for the current store's data; renaming the new file over the store
    // then leaves the backup holding the previous state. No copy, and the store never goes missing.
    if (keepBackup && exists(path_)) {
        const std::string backup = backupPath();
        if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return fail("cannot replace " + backup, errno);
        if (::link(path_.c_str(), backup.c_str()) != 0) {
            // No hard links here: copy the store instead, synced before it counts.
            ReadResult current = read(path_);
            std::FILE* b =
                current.status == ReadResult::Status::Ok ? std::fopen(backup.c_str(), "wb") : nullptr;
            bool ok = b &&
                      std::fwrite(current.text.data(), 1, current.text.size(), b) == current.text.size() &&
                      std::fflush(b) == 0 && ::fsync(fileno(b)) == 0;
            int err = errno;
            if (b && std::fclose(b) != 0) ok = false;
            if (!ok) {
                ::unlink(backup.c_str());
                return fail("cannot keep the backup " + backup, err);
            }
        }
    }
    if (stop(Step::KeptBackup)) return false;

    if (::rename(temp.c_str(), path_.c_str()) != 0) return fail("cannot replace " + path_, errno);
    if (stop(Step::Renamed)) return false;

    if (!syncFolder(directory_)) {
        error = "cannot sync the folder " + directory_ + ": " + errnoText(errno);
        return false;
    }
    if (stop(Step::SyncedFolder)) return false;
    return true;
}

}  // namespace platform
