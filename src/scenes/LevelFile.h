// Reads a level file (content/levels/*.json, format in docs/levels.md) into a LevelDescription. A file
// that cannot be used is answered with the file, the place inside it and what is wrong, never with a
// crash: `level-test.json: enemies[1].waypoints[0]: "wp9" names no waypoint`.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "scenes/LevelDescription.h"

struct LevelProblem {
    std::string file;
    std::string path;  // inside the file: "enemies[1].waypoints[0]"; empty for the file as a whole
    std::string what;
    // "file: path: what"
    std::string message() const;
};

class LevelFile {
  public:
    LevelFile() = delete;

    // Reads and checks the file at `path`; on failure `problem` says why and nothing is returned.
    static std::optional<LevelDescription> read(const std::string& path, LevelProblem& problem);
    // Checks an already parsed document; `file` names it in messages.
    static std::optional<LevelDescription> parse(const nlohmann::json& document, std::string_view file,
                                                 LevelProblem& problem);
    // The same from text (tests, tools).
    static std::optional<LevelDescription> parseText(std::string_view text, std::string_view file,
                                                     LevelProblem& problem);

    // Pick-up tags a level may place, and the treasure items a chest or an enemy may carry.
    static bool isPickUpTag(std::string_view tag);
    static bool isTreasureTag(std::string_view tag);
    // Pick-ups whose name may carry an amount suffix ("Potion-050").
    static bool takesAmount(std::string_view tag);
};
