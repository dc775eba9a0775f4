// The saved progress: integer values under string keys, loaded once into memory from the store file
// in the save folder and written back whole by save(). get and set touch memory only.
// A store that was never opened lives in memory only (tests and benchmarks that do not care about
// the disk); save() then writes nothing and reports success. A store whose folder could not be used
// also lives in memory, but its saves report failure. Sets, deletes and saves are recorded in the
// trace the store is given (the engine's store: the engine's trace).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/SaveFile.h"

namespace platform {

class Trace;

class PreferenceStore {
  public:
    explicit PreferenceStore(Trace* trace = nullptr);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The save folder: `commandLine` when given (--save-dir), else $TORCHTOMB_SAVE_DIR, else
    // $XDG_DATA_HOME/torchtomb, else ~/.local/share/torchtomb. Empty if none can be found.
    static std::string resolveDirectory(std::string_view commandLine = {});

    // Loads the store from `directory` (created if missing), replacing the values in memory. A store
    // file that cannot be read or parsed is moved aside and the backup (or nothing) is used; one log
    // line says so. Returns false when the folder cannot be used (the store then lives in memory).
    // A folder another instance of the game holds is read but never written: this store then keeps
    // its progress in memory (one log line says so) and its saves report failure.
    bool open(const std::string& directory);
    bool inAnotherInstancesFolder() const { return inAnotherInstance_; }
    bool isOpen() const { return file_ != nullptr; }
    // The store file, empty while not open.
    std::string path() const;

    int getInt(std::string_view key, int defaultValue = 0) const;
    void setInt(std::string_view key, int value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes every value to the store file so that a crash at any moment leaves either the previous or
    // the new state readable. Returns false (and logs) when the disk refuses; memory keeps the values.
    bool save();

    const std::map<std::string, int, std::less<>>& values() const { return values_; }
    // The file-system side, for tests that inject failures.
    SaveFile* file() { return file_.get(); }

  private:
    Trace* trace_;
    std::map<std::string, int, std::less<>> values_;
    std::unique_ptr<SaveFile> file_;
    bool storeTrusted_ = false;
    bool openFailed_ = false;  // the store file on disk is one we read or wrote: worth keeping as backup
    bool inAnotherInstance_ = false;  // the folder is another process's: read, never written

    void readWithoutTouching(const SaveFile& file);
};

}  // namespace platform
