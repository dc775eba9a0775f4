// A scripted session, read from a JSON file: the starting scene, preference values and ad-network
// settings to start from, a time limit and timed steps (press, drag, release, back, type, warp, wait,
// screenshot, inspect, and in the game: bot, set). It plays headless or in the window, the same either way.
// Parsing checks every field and names the step and the field that is wrong; docs/scenarios.md has
// the format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace headless {

enum class StepKind { Press, Drag, Release, Back, Type, Warp, Wait, Screenshot, Inspect, Bot, Set };

const char* stepKindName(StepKind kind);

struct ScenarioStep {
    int number = 0;  // 1-based position in the file, for messages and the trace
    StepKind kind = StepKind::Wait;
    double at = 0;          // game time at which it happens
    std::string operation;  // press
    std::string button;     // press: only a button on an object of this name (buttons sharing an operation)
    platform::Vec2 direction{0, 0};  // drag: Horizontal, Vertical
    bool rim = false;                // drag: hold the knob at the rim
    std::string field;               // type: input field, by object name
    std::string text;                // type
    std::string object;              // warp: by object name ...
    std::string tag;                 // ... or by tag
    platform::Vec3 to{0, 0, 0};      // warp
    double seconds = 0;              // wait; bot: how long it plays at most
    std::optional<int> health;       // set: the explorer's health ...
    std::optional<int> fuel;         // ... and torch fuel
    std::string file;                // screenshot: a PNG file name, as written
};

struct Scenario {
    std::string description;
    std::string scene;
    // Start in a level with an explorer instead of a scene (the game's level starter reads them).
    std::optional<int> level;
    std::optional<std::string> explorer;
    // A level file (content/levels format) that the game's levels are built from instead of their own
    // files, as written (the game decides where a relative path is read from).
    std::string levelFile;
    // How the simulated ad networks answer (SimulatedAdSettings fields), set before the first scene.
    std::optional<nlohmann::json> ads;
    std::vector<std::pair<std::string, int>> preferences;  // in file order
    double timeLimit = 0;
    bool strict = false;
    std::optional<uint32_t> seed;
    std::vector<ScenarioStep> steps;

    // Fills `out` from a parsed document; on failure returns false with a message that names the step
    // and the field ("step 3: field 'at' must be a number").
    static bool fromJson(const nlohmann::json& document, Scenario& out, std::string& error);
    // Reads and parses a file; the message then starts with the file name.
    static bool load(const std::string& path, Scenario& out, std::string& error);
};

}  // namespace headless
