// Plays a Scenario on an engine through the headless front end: loads the starting scene, sets the
// starting preference values, carries out each step when the game clock reaches its time, runs until
// the time limit (or until the game quits), writes the trace and ends with a snapshot (also the last
// trace event).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontends/headless/HeadlessRunner.h"
#include "frontends/headless/Scenario.h"

namespace headless {

// Exit statuses of a scenario run (and of the program).
inline constexpr int kExitOk = 0;
inline constexpr int kExitStepFailed = 1;  // a step could not be carried out in a strict scenario
inline constexpr int kExitBadInput = 2;    // malformed scenario, unknown scene, bad option, unwritable trace

struct ScenarioResult {
    int exitStatus = kExitOk;
    std::string error;        // why the run did not start (exit status 2)
    int failedSteps = 0;
    nlohmann::json snapshot;  // also recorded as the final "snapshot" trace event
};

class ScenarioRunner {
public:
    explicit ScenarioRunner(HeadlessRunner& runner) : runner_(runner) {}

    // A part of the snapshot, read once at the end of the run (the game adds its shared state and
    // its player here).
    void addSnapshotPart(std::string name, std::function<nlohmann::json()> read) {
        parts_.emplace_back(std::move(name), std::move(read));
    }
    // How the game starts in a level with an explorer; without one a scenario with "level" is refused.
    // Returns false with a message that names the field ("field 'explorer': ...") when it cannot.
    using LevelStarter = std::function<bool(int level, const std::string& explorer, std::string& error)>;
    void setLevelStarter(LevelStarter starter) { levelStarter_ = std::move(starter); }

    // Runs the whole scenario. `tracePath` may be empty (the trace is then kept in memory only); with
    // an empty `saveDir` the preference store lives in memory (saves are traced, nothing is written).
    ScenarioResult run(const Scenario& scenario, const std::string& tracePath = "", const std::string& saveDir = "");

private:
    // Carries out one step; returns an empty string, or why it could not be done.
    std::string perform(const ScenarioStep& step);
    nlohmann::json snapshot(int failedSteps) const;

    HeadlessRunner& runner_;
    std::vector<std::pair<std::string, std::function<nlohmann::json()>>> parts_;
    LevelStarter levelStarter_;
};

}  // namespace headless
