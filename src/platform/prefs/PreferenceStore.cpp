#include "platform/prefs/PreferenceStore.h"

#include "platform/core/Trace.h"

namespace platform {

PreferenceStore::PreferenceStore() = default;
PreferenceStore::~PreferenceStore() = default;

std::string PreferenceStore::resolveDirectory(std::string_view commandLine) { return std::string(commandLine); }

bool PreferenceStore::open(const std::string&) { return false; }

std::string PreferenceStore::path() const { return file_ ? file_->path() : std::string(); }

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
    Trace::get().record("pref_set", {{"key", key}, {"value", value}});
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void PreferenceStore::deleteAll() { values_.clear(); }

bool PreferenceStore::save() {
    Trace::get().record("pref_save", {{"ok", true}});
    return true;
}

}  // namespace platform
