// Plays a Scenario on an engine: loads the starting scene, sets the starting preference values,
// carries out each step when the game clock reaches its time, runs until the time limit (or until the
// game quits), writes the trace and ends with a snapshot (also the last trace event). The front end
// owns the loop: it calls betweenFrames() before the first frame and after each one (the headless
// run() does just that), so a scenario plays the same in the window as headless, step for step.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontends/headless/HeadlessRunner.h"
#include "frontends/headless/Scenario.h"
#include "platform/core/TraceKind.h"

namespace headless {

// The kinds of trace event a scenario run records around the game's own (docs/trace.md, "The run").
namespace events {
inline constexpr platform::TraceKind kScenario{"scenario"};
inline constexpr platform::TraceKind kStep{"step"};
inline constexpr platform::TraceKind kInspect{"inspect"};
inline constexpr platform::TraceKind kBot{"bot"};
inline constexpr platform::TraceKind kSnapshot{"snapshot"};
}  // namespace events

// Exit statuses of a scenario run (and of the program).
inline constexpr int kExitOk = 0;
inline constexpr int kExitStepFailed = 1;  // a step could not be carried out in a strict scenario
inline constexpr int kExitBadInput = 2;    // malformed scenario, unknown scene, bad option, unwritable trace

struct ScenarioResult {
    int exitStatus = kExitOk;
    std::string error;  // why the run did not start (exit status 2)
    int failedSteps = 0;
    nlohmann::json snapshot;  // also recorded as the final "snapshot" trace event
};

class ScenarioRunner {
  public:
    // Plays on `engine`, whose frames the front end runs with the fixed `frameTime` (traced).
    ScenarioRunner(platform::Engine& engine, double frameTime) : engine_(engine), frameTime_(frameTime) {}
    explicit ScenarioRunner(HeadlessRunner& runner) : ScenarioRunner(runner.engine(), runner.frameTime()) {}

    // A part of the snapshot, read once at the end of the run (the game adds its shared state and
    // its player here).
    void addSnapshotPart(std::string name, std::function<nlohmann::json()> read) {
        parts_.emplace_back(std::move(name), std::move(read));
    }
    // The game's part of what an inspect step records (and the snapshot ends with): it adds to the view
    // the runner has made of the interface's widgets, the camera and the lights (interface.dialogs,
    // world.explorer, world.enemies ...).
    void setInspector(std::function<void(nlohmann::json& view)> inspector) {
        inspector_ = std::move(inspector);
    }
    // How the game starts in a level with an explorer; without one a scenario with "level" is refused.
    // Returns false with a message that names the field ("field 'explorer': ...") when it cannot.
    using LevelStarter = std::function<bool(int level, const std::string& explorer, std::string& error)>;
    void setLevelStarter(LevelStarter starter) { levelStarter_ = std::move(starter); }

    // The game's bot for `bot` steps: a fresh one for each step, whose move is then made once after
    // every frame until the step's time is up or the move returns false (its level is over).
    using BotMove = std::function<bool()>;
    void setBotMaker(std::function<BotMove()> maker) { botMaker_ = std::move(maker); }
    // How a `set` step changes the explorer's health and torch fuel (those given); returns an empty
    // string, or why it could not (no level running).
    using ExplorerSetter = std::function<std::string(std::optional<int> health, std::optional<int> fuel)>;
    void setExplorerSetter(ExplorerSetter setter) { explorerSetter_ = std::move(setter); }

    // Writes a picture of the frame just drawn to the file a screenshot step names; returns an empty
    // string, or why it could not.
    using ScreenshotTaker = std::function<std::string(const std::string& file)>;

    // The whole scenario, stepping the frames itself (headless). `tracePath` may be empty (the trace is
    // then kept in memory only); with an empty `saveDir` the preference store lives in memory (saves
    // are traced, nothing is written).
    ScenarioResult run(const Scenario& scenario, const std::string& tracePath = "",
                       const std::string& saveDir = "");

    // The same, frame by frame, for a front end that runs the frames. start() sets the run up before
    // the first frame (trace, preferences, ads, the first scene); false when the scenario cannot start,
    // with finish() then giving the error and exit status 2.
    bool start(const Scenario& scenario, const std::string& tracePath = "", const std::string& saveDir = "");
    // Between frames: carries out the steps that are due by the clock of the frame that just ran;
    // screenshot steps go to `shoot` (none: they are noted in the trace and skipped). False once the
    // run is over: the time limit is reached, the game quit or its clock stands still.
    bool betweenFrames(const ScreenshotTaker& shoot = nullptr);
    // Whether betweenFrames() ended the run (a front end may also stop early: a window closed).
    bool over() const { return over_; }
    // Ends the run: the snapshot (also the last trace event), the trace file closed, the exit status.
    ScenarioResult finish();

  private:
    // Carries out one step; returns an empty string, or why it could not be done.
    std::string perform(const ScenarioStep& step, const ScreenshotTaker& shoot, nlohmann::json& event);
    nlohmann::json snapshot(int failedSteps) const;
    // The interface and the world as a player sees them now.
    nlohmann::json inspect() const;
    // The bot of a `bot` step makes its move; it hands the controls back when its time is up or its
    // level is over.
    void botMoves(double now);

    platform::Engine& engine_;
    double frameTime_;
    std::vector<std::pair<std::string, std::function<nlohmann::json()>>> parts_;
    LevelStarter levelStarter_;
    std::function<void(nlohmann::json&)> inspector_;
    std::function<BotMove()> botMaker_;
    ExplorerSetter explorerSetter_;

    // The run under way.
    Scenario scenario_;
    ScenarioResult result_;
    size_t next_ = 0;
    double realStart_ = 0;
    bool started_ = false;
    bool over_ = false;
    // The bot of the `bot` step under way (empty when none plays), the step and when it hands back.
    BotMove bot_;
    int botStep_ = 0;
    double botFrom_ = 0, botUntil_ = 0;
};

}  // namespace headless
