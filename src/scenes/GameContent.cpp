#include "scenes/GameContent.h"

#include <vector>

#include "platform/app/ProgramFiles.h"

namespace {

const platform::ProgramFiles::Search& search() {
    static const platform::ProgramFiles::Search found = [] {
#ifdef __EMSCRIPTEN__
        // The page packs the levels into its own file system.
        return platform::ProgramFiles::folderHolding({"/content"}, GameContent::kProbe);
#else
        std::vector<std::string> folders;
        if (const std::string exe = platform::ProgramFiles::executableFolder(); !exe.empty()) {
            // Installed: <prefix>/bin/torchtomb beside <prefix>/share/torchtomb.
            folders.push_back(exe + "/../share/torchtomb");
            // A build folder: the program at its top, the tests and the benchmarks one folder down.
            folders.push_back(exe + "/content");
            folders.push_back(exe + "/../content");
        }
        // Installed for the whole system.
        for (const std::string& share : platform::ProgramFiles::systemDataFolders())
            folders.push_back(share + "/torchtomb");
        return platform::ProgramFiles::folderHolding(folders, GameContent::kProbe);
#endif
    }();
    return found;
}

}  // namespace

const std::string& GameContent::folder() {
    return search().found;
}

std::string GameContent::file(const std::string& relative) {
    return folder().empty() ? relative : folder() + "/" + relative;
}

std::string GameContent::notFoundMessage() {
    return "cannot find the game's content (" + std::string(kProbe) + ") in any of: " + search().lookedIn() +
           ". Install the game (cmake --install), or run it from its build folder.";
}
