// Where a program finds its own read-only files (levels, scenarios, a font): in folders named relative
// to the running executable, so that an installed program (prefix/bin beside prefix/share) and a build
// folder both find theirs wherever they were moved, then in the system's shared data folders.
#pragma once

#include <string>
#include <vector>

namespace platform::ProgramFiles {

// The folder that holds the running executable; empty where the system cannot tell (the browser).
std::string executableFolder();

// The system's shared data folders, in order: those of $XDG_DATA_DIRS (by default /usr/local/share and
// /usr/share).
std::vector<std::string> systemDataFolders();

struct Search {
    std::string found;                // the first candidate that holds the probe; empty: none does
    std::vector<std::string> looked;  // the candidates tried, in order, up to the one found
    // "A, B, C": where it looked, for a message.
    std::string lookedIn() const;
};

// The first folder of `folders` that holds the file `probe` (a path relative to the folder).
Search folderHolding(const std::vector<std::string>& folders, const std::string& probe);
// The first of `files` that exists.
Search firstFile(const std::vector<std::string>& files);

}  // namespace platform::ProgramFiles
