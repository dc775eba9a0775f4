/*
 * Supplies the folders a program may search, its own and the system's, and runs such searches over
 * candidates in order. Both searches stop at the first regular file and return the tidied path
 * with those tried before it, so a failed one can say where it looked.
 */
#include "platform/app/ProgramFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform::ProgramFiles {

namespace fs = std::filesystem;

namespace {

// A readable form of a candidate: "bin/../share/x" as "share/x".
std::string tidy(const std::string& path) {
    return fs::path(path).lexically_normal().string();
}

bool isFile(const std::string& path) {
    std::error_code failed;
    // The error_code overload turns a failed lookup into false instead of an exception.
    return fs::is_regular_file(path, failed);
}

}  // namespace

std::string executableFolder() {
    std::error_code failed;
    const fs::path self = fs::read_symlink("/proc/self/exe", failed);
    if (failed || self.empty()) return {};
    return self.parent_path().string();
}

std::vector<std::string> systemDataFolders() {
    std::vector<std::string> folders;
    // The XDG rules: a colon-separated list, relative entries ignored, this default when it is unset.
    const char* env = std::getenv("XDG_DATA_DIRS");
    const std::string list = env && *env ? env : "/usr/local/share:/usr/share";
    size_t from = 0;
    // The <= lets an entry after the last colon, even an empty one, take its turn: for "/a:/b"
    // `from` goes 0, 3, 6 and the loop ends past size 5.
    while (from <= list.size()) {
        const size_t colon = std::min(list.find(':', from), list.size());
        std::string entry = list.substr(from, colon - from);
        if (!entry.empty() && entry.front() == '/') {
            entry = tidy(entry);
            // lexically_normal keeps a trailing slash, so "/usr/share/" loses it here; the size
            // test spares the root "/".
            if (entry.size() > 1 && entry.back() == '/') entry.pop_back();
            folders.push_back(entry);
        }
        from = colon + 1;
    }
    return folders;
}

std::string Search::lookedIn() const {
    std::string text;
    for (const std::string& place : looked) text += (text.empty() ? "" : ", ") + place;
    return text;
}

Search folderHolding(const std::vector<std::string>& folders, const std::string& probe) {
    Search search;
    for (const std::string& folder : folders) {
        search.looked.push_back(tidy(folder));
        if (isFile(folder + "/" + probe)) {
            search.found = search.looked.back();
            break;
        }
    }
    return search;
}

Search firstFile(const std::vector<std::string>& files) {
    Search search;
    for (const std::string& file : files) {
        search.looked.push_back(tidy(file));
        if (isFile(file)) {
            search.found = search.looked.back();
            break;
        }
    }
    return search;
}

}  // namespace platform::ProgramFiles
