// The browser's side of the preference store: the store "files" are entries of the page's local
// storage, named after their paths. Setting one entry is atomic and is in the browser's keeping when
// the call returns, so a tab closed in the middle of a save leaves either the old store or the new
// one, and the backup entry holds the store before the last save. Built instead of SaveFile.cpp in
// the browser build.
#include <emscripten.h>

#include <cstdlib>

#include "platform/prefs/SaveFile.h"

namespace {

// Each returns a new C string the caller frees, or null when the entry is missing; character 1 and
// the reason when the storage refused.
// clang-format off
EM_JS(char*, tt_storage_get, (const char* key), {
    var text;
    try {
        text = window.localStorage.getItem("torchtomb:" + UTF8ToString(key));
    } catch (e) {
        text = String.fromCharCode(1) + (e && e.name ? e.name : "the browser's storage cannot be read");
    }
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Returns null on success, else the reason (to be freed).
EM_JS(char*, tt_storage_set, (const char* key, const char* value), {
    var reason = null;
    try {
        if (value)
            window.localStorage.setItem("torchtomb:" + UTF8ToString(key), UTF8ToString(value));
        else
            window.localStorage.removeItem("torchtomb:" + UTF8ToString(key));
    } catch (e) {
        reason = e && e.name === "QuotaExceededError" ? "the browser's storage for this site is full"
                                                      : (e && e.name ? e.name : "the browser refused to store it");
    }
    if (reason === null) return 0;
    var size = lengthBytesUTF8(reason) + 1;
    var out = _malloc(size);
    stringToUTF8(reason, out, size);
    return out;
});
// clang-format on

struct Entry {
    bool present = false;
    bool refused = false;
    std::string text;  // the value, or why the storage refused
};

Entry get(const std::string& key) {
    Entry e;
    char* raw = tt_storage_get(key.c_str());
    if (!raw) return e;
    e.present = true;
    e.text = raw;
    std::free(raw);
    if (!e.text.empty() && e.text[0] == '\x01') {
        e.refused = true;
        e.text.erase(0, 1);
    }
    return e;
}

// Empty on success, else the reason.
std::string set(const std::string& key, const char* value) {
    char* reason = tt_storage_set(key.c_str(), value);
    if (!reason) return {};
    std::string why = reason;
    std::free(reason);
    return why;
}

}  // namespace

namespace platform {

SaveFile::SaveFile(std::string directory, std::string fileName) : directory_(std::move(directory)) {
    while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
    path_ = directory_ + "/" + fileName;
}

SaveFile::~SaveFile() = default;

// Each entry is written whole, so two tabs of the game can never tear a store; the page offers no
// lock that can be taken without waiting, and the last tab to save is the one kept.
SaveFile::Lock SaveFile::lock() {
    return Lock::Unavailable;
}

bool SaveFile::prepare(std::string& error) {
    // Private modes and blocked cookies take the storage away; the store then lives in memory.
    const std::string probe = directory_ + "/.probe";
    if (std::string why = set(probe, "1"); !why.empty()) {
        error = "the browser keeps nothing for this page (" + why + ")";
        return false;
    }
    set(probe, nullptr);
    return true;
}

SaveFile::ReadResult SaveFile::read(const std::string& path) const {
    ReadResult result;
    const Entry e = get(path);
    if (!e.present) return result;
    if (e.refused) {
        result.status = ReadResult::Status::Unreadable;
        result.error = e.text;
        return result;
    }
    result.status = ReadResult::Status::Ok;
    result.text = e.text;
    return result;
}

std::optional<std::string> SaveFile::moveAside(const std::string& path, const std::string& label) const {
    const Entry e = get(path);
    if (!e.present || e.refused) return std::nullopt;
    for (int n = 1; n < 10000; ++n) {
        std::string target = path + "." + label + "-" + std::to_string(n);
        if (get(target).present) continue;
        if (!set(target, e.text.c_str()).empty()) return std::nullopt;
        set(path, nullptr);
        return target;
    }
    return std::nullopt;
}

void SaveFile::discardTemp() const {
    set(tempPath(), nullptr);
}

bool SaveFile::write(const std::string& text, bool keepBackup, std::string& error) {
    // One entry per step: the new store is written whole or not at all, so there is no temporary
    // copy to write first; the backup is kept before the store changes.
    if (keepBackup) {
        const Entry current = get(path_);
        if (current.present && !current.refused) {
            if (std::string why = set(backupPath(), current.text.c_str()); !why.empty()) {
                error = "cannot keep the backup: " + why;
                return false;
            }
        }
    }
    if (stop(Step::KeptBackup)) return false;
    if (std::string why = set(path_, text.c_str()); !why.empty()) {
        error = "cannot store the save: " + why;
        return false;
    }
    return !stop(Step::Renamed);
}

}  // namespace platform
