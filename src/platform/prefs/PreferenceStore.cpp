#include "platform/prefs/PreferenceStore.h"

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"

namespace platform {

namespace {

constexpr int kFormatVersion = 1;

using Values = std::map<std::string, int, std::less<>>;

// Parses {"version":1,"values":{"key":int,...}}; a file of another shape is damaged, described in
// `error`. A value that is not an int (a string, a fraction, a number past the int range) loses only
// its own key: it is left out and described in `dropped`, and every good key is kept.
bool parseStore(const std::string& text, Values& out, std::string& error, std::string& dropped) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = text.empty() ? "it is empty" : "it is not valid JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("version") || !doc.contains("values")) {
        error = "it is not a preference store";
        return false;
    }
    const auto& version = doc["version"];
    if (!version.is_number_integer() || version.get<int64_t>() != kFormatVersion) {
        error = "it has an unknown format version";
        return false;
    }
    const auto& values = doc["values"];
    if (!values.is_object()) {
        error = "its values are not an object";
        return false;
    }
    Values parsed;
    dropped.clear();
    auto drop = [&](const std::string& key, const char* why) {
        dropped += (dropped.empty() ? "\"" : ", \"") + key + "\" (" + why + ")";
    };
    for (auto it = values.begin(); it != values.end(); ++it) {
        const auto& v = it.value();
        if (!v.is_number_integer()) {
            drop(it.key(), "not an integer");
            continue;
        }
        const bool tooBig =
            v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max());
        const int64_t n = tooBig ? 0 : v.get<int64_t>();
        if (tooBig || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
            drop(it.key(), "out of range");
            continue;
        }
        parsed.emplace(it.key(), static_cast<int>(n));
    }
    out = std::move(parsed);
    return true;
}

// Reading the store or its backup, and what was wrong with them. A damaged file is moved aside, never
// overwritten, so whatever was in it can still be recovered by hand; one that cannot be moved leaves
// `keepFile` false.
enum class Outcome { Missing, Loaded, Repaired, Damaged };

struct Recovery {
    SaveFile& file;
    Values& values;
    std::string problem;
    bool keepFile = true;

    void keepAside(const std::string& path, const char* label) {
        if (auto aside = file.moveAside(path, label)) {
            problem += ", kept as " + *aside;
        } else {
            problem += " and cannot be moved aside";
            keepFile = false;
        }
    }

    Outcome attempt(const std::string& path) {
        SaveFile::ReadResult r = file.read(path);
        if (r.status == SaveFile::ReadResult::Status::Missing) return Outcome::Missing;
        std::string why, dropped;
        const char* label = "corrupt";
        if (r.status == SaveFile::ReadResult::Status::Unreadable) {
            why = "cannot be read (" + r.error + ")";
            label = "unreadable";
        } else if (parseStore(r.text, values, why, dropped)) {
            if (dropped.empty()) return Outcome::Loaded;
            // Only the bad keys are lost; the file as it was is kept aside for whoever wants to look.
            if (!problem.empty()) problem += "; ";
            problem += path + " has values the game cannot use, left out: " + dropped + "; " +
                       std::to_string(values.size()) + " good value(s) kept";
            keepAside(path, label);
            return Outcome::Repaired;
        } else {
            why = "is damaged (" + why + ")";
        }
        if (!problem.empty()) problem += "; ";
        problem += path + " " + why;
        keepAside(path, label);
        return Outcome::Damaged;
    }

    // The backup, unless the store came to hand: what was used in the end.
    Outcome backupUnless(Outcome store) {
        if (store == Outcome::Loaded) return store;
        // A store that vanished while its backup stayed means a damaged store was moved aside before.
        const bool movedAside = store == Outcome::Missing &&
                                file.read(file.backupPath()).status != SaveFile::ReadResult::Status::Missing;
        if (store != Outcome::Damaged && !movedAside) return store;
        if (movedAside) problem = file.path() + " is missing";
        const Outcome used = attempt(file.backupPath());
        if (used == Outcome::Loaded)
            problem += "; restored the backup " + file.backupPath();
        else if (used == Outcome::Repaired)
            problem += "; restored the good values of the backup";
        else if (used == Outcome::Missing)
            problem += "; there is no backup, so the defaults are used";
        else
            problem += "; the defaults are used";
        return used;
    }
};

std::string serialise(const Values& values) {
    nlohmann::json doc = {{"version", kFormatVersion}, {"values", nlohmann::json::object()}};
    for (const auto& [k, v] : values) doc["values"][k] = v;
    // Keys are whatever the game passes; bytes that are not UTF-8 are replaced rather than refused.
    return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

PreferenceStore::PreferenceStore(Trace* trace) : trace_(trace) {}
PreferenceStore::~PreferenceStore() = default;

std::string PreferenceStore::resolveDirectory(std::string_view commandLine) {
    if (!commandLine.empty()) return std::string(commandLine);
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? std::string(v) : std::string();
    };
    if (std::string dir = env("TORCHTOMB_SAVE_DIR"); !dir.empty()) return dir;
    // The XDG rules ignore a relative data home.
    if (std::string xdg = env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') return xdg + "/torchtomb";
    if (std::string home = env("HOME"); !home.empty()) return home + "/.local/share/torchtomb";
    return {};
}

bool PreferenceStore::open(const std::string& directory) {
    values_.clear();
    storeTrusted_ = false;
    openFailed_ = true;
    inAnotherInstance_ = false;
    file_.reset();  // lets go of a folder opened before
    auto file = std::make_unique<SaveFile>(directory);
    std::string error;
    if (!file->prepare(error)) {
        Log::line("preferences: cannot use the save folder \"" + directory + "\" (" + error +
                  "); progress is kept in memory only");
        return false;
    }
    if (file->lock() == SaveFile::Lock::Busy) {
        // Another instance of the game saves here: this one starts from what is saved and touches
        // nothing, so that neither can undo or tear the other's saves.
        readWithoutTouching(*file);
        inAnotherInstance_ = true;
        Log::line("preferences: another torchtomb is using the save folder \"" + directory +
                  "\"; this one keeps its progress in memory only");
        return true;
    }
    file->discardTemp();

    // The store first; if it is missing or damaged, the backup.
    Recovery recovery{*file, values_, {}, true};
    const Outcome store = recovery.attempt(file->path());
    if (store == Outcome::Loaded) storeTrusted_ = true;
    const Outcome used = recovery.backupUnless(store);
    std::string& problem = recovery.problem;
    const bool keepFile = recovery.keepFile;
    if (used == Outcome::Repaired && keepFile) {
        // Written back at once: with the damaged file moved aside, a start before the next save would
        // find no store and lose the good values. (A file that could not be moved aside keeps them in
        // memory only, below.)
        std::string error;
        if (file->write(serialise(values_), false, error))
            storeTrusted_ = true;
        else
            problem += "; the repaired store could not be written (" + error + ")";
    }

    if (!keepFile) {
        // A damaged file that could not be moved would be overwritten by the next save: stay in memory.
        file_.reset();
        Log::line("preferences: " + problem + "; progress is kept in memory only");
        return false;
    }
    if (!problem.empty()) Log::line("preferences: " + problem);
    file_ = std::move(file);
    openFailed_ = false;
    return true;
}

void PreferenceStore::readWithoutTouching(const SaveFile& file) {
    std::string why, dropped;
    for (const std::string& path : {file.path(), file.backupPath()}) {
        SaveFile::ReadResult r = file.read(path);
        if (r.status == SaveFile::ReadResult::Status::Ok && parseStore(r.text, values_, why, dropped)) return;
    }
}

std::string PreferenceStore::path() const {
    return file_ ? file_->path() : std::string();
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void PreferenceStore::setInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
    if (trace_)
        trace_->record(events::kPrefSet, [&] { return nlohmann::json{{"key", key}, {"value", value}}; });
}

bool PreferenceStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (trace_) trace_->record(events::kPrefDelete, [&] { return nlohmann::json{{"key", key}}; });
}

void PreferenceStore::deleteAll() {
    values_.clear();
    if (trace_) trace_->record(events::kPrefDeleteAll);
}

bool PreferenceStore::save() {
    bool ok = !openFailed_ && !inAnotherInstance_;
    if (file_) {
        std::string error;
        ok = file_->write(serialise(values_), storeTrusted_, error);
        if (ok) {
            storeTrusted_ = true;
        } else if (!error.empty()) {
            // Only a store that is there is kept: on the first save ever there is none yet.
            const bool previous = file_->read(file_->path()).status == SaveFile::ReadResult::Status::Ok;
            Log::line("preferences: could not save (" + error + "); " +
                      (previous ? "the previous save is kept" : "nothing has been saved yet") +
                      ", and the progress is kept in memory");
        }
    }
    if (trace_)
        trace_->record(events::kPrefSave, [&] {
            nlohmann::json event = {{"ok", ok}};
            if (inAnotherInstance_) event["memoryOnly"] = true;
            return event;
        });
    return ok;
}

}  // namespace platform
