#include "platform/prefs/SaveFile.h"

namespace platform {

SaveFile::SaveFile(std::string directory, std::string fileName)
    : directory_(std::move(directory)), path_(directory_ + "/" + fileName) {}

bool SaveFile::prepare(std::string& error) {
    error = "not implemented yet";
    return false;
}

SaveFile::ReadResult SaveFile::read(const std::string&) const { return {}; }

std::optional<std::string> SaveFile::moveAside(const std::string&, const std::string&) const { return std::nullopt; }

bool SaveFile::write(const std::string&, bool, std::string& error) {
    error = "not implemented yet";
    return false;
}

}  // namespace platform
