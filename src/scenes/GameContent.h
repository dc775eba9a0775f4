// Where the game's own content is: the folder that holds levels/ (the thirty levels and the test
// chamber) and scenarios/. An installed game has it in <prefix>/share/torchtomb beside <prefix>/bin, a
// build folder has content/ (a link to the source tree's), the system may have it in a shared data
// folder (/usr/share/torchtomb); the browser has it packed into the page's file system at /content.
#pragma once

#include <string>

class GameContent {
  public:
    GameContent() = delete;

    // The file whose presence marks the folder as the game's.
    static constexpr const char* kProbe = "levels/level-00.json";

    // The folder, looked for once (empty when it is nowhere).
    static const std::string& folder();
    // `relative` inside the folder ("levels/level-07.json").
    static std::string file(const std::string& relative);
    // What the player reads when the folder is nowhere: what was looked for, and where.
    static std::string notFoundMessage();
};
