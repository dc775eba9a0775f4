// The file-system side of the preference store: reads the store file and replaces it safely. All disk
// access of the store goes through here, so another build (the browser) can swap this one class.
//
// A save writes a temporary file of its own beside the store (store.json.tmp-<process>-<n>), flushes
// and fsyncs it, keeps the current store as store.json.bak, renames the temporary file over the store
// and fsyncs the folder. A crash between any two steps leaves a complete store, or the backup, to open.
// One process at a time writes a folder: lock() takes an advisory lock on store.lock in it, held until
// the SaveFile goes.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

class SaveFile {
  public:
    // The steps of a save, in order; a test hook may stop a save right after any of them.
    enum class Step { WroteTemp, FlushedTemp, SyncedTemp, KeptBackup, Renamed, SyncedFolder };
    static constexpr int kStepCount = 6;

    struct ReadResult {
        enum class Status { Missing, Ok, Unreadable };
        Status status = Status::Missing;
        std::string text;
        std::string error;  // why it could not be read
    };

    explicit SaveFile(std::string directory, std::string fileName = "store.json");
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    enum class Lock { Held, Busy, Unavailable };
    // Takes the folder's lock without waiting. Busy: another process holds it (a second instance of
    // the game on the same folder). Unavailable: the file system offers no lock here (the lock file
    // cannot be made); saving goes on without one.
    Lock lock();

    // Creates the folder (and its parents) if missing. Returns false with `error` set when it cannot.
    bool prepare(std::string& error);

    const std::string& directory() const { return directory_; }
    const std::string& path() const { return path_; }
    std::string backupPath() const { return path_ + ".bak"; }
    // The stem of the temporary files; each write adds its own "-<process>-<n>".
    std::string tempPath() const { return path_ + ".tmp"; }

    ReadResult read(const std::string& path) const;
    // Renames a file that must never be overwritten to `<path>.<label>-<n>` (the first free n);
    // returns the new name, or nothing when it could not be moved.
    std::optional<std::string> moveAside(const std::string& path, const std::string& label) const;
    // Removes the temporary files left by saves that never finished (call it holding the lock).
    void discardTemp() const;
    // Replaces the store with `text`, keeping the current store as the backup when `keepBackup`.
    bool write(const std::string& text, bool keepBackup, std::string& error);

    // Test hook: called after each step of a save; returning true abandons the save right there, as if
    // the process had died (nothing is cleaned up).
    std::function<bool(Step)> stopAfter;

  private:
    bool stop(Step step) const { return stopAfter && stopAfter(step); }

    std::string directory_;
    std::string path_;
    // The files' side only: the browser's storage has neither.
    [[maybe_unused]] int lockFd_ = -1;
    [[maybe_unused]] unsigned writes_ = 0;
};

}  // namespace platform
