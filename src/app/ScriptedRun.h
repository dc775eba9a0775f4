// A scripted run of the game: a scenario (or a plain run of a scene or a level) on an engine of its
// own, with the game's scenes, its level starter and snapshot, and the bot when asked for. The front
// end owns the loop: betweenFrames() before the first frame and after each one, so a run plays the
// same headless, in the window and in the browser, event for event. A run may be recorded as a replay,
// or play one back: a fresh engine begun the same way and fed the same frames.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "bot/LevelBot.h"
#include "frontends/headless/Scenario.h"
#include "frontends/headless/ScenarioRunner.h"
#include "platform/core/Engine.h"
#include "platform/input/Replay.h"

namespace app {

class ScriptedRun {
  public:
    struct Options {
        std::optional<uint32_t> seed;  // else the scenario's, else the engine's default
        double frameTime = headless::kDefaultFrameTime;
        std::string tracePath;            // empty: the trace stays in memory
        std::string saveDir;              // empty: the preferences live in memory
        bool bot = false;                 // the bot plays the scenario's level to its end
        std::string botSkill = "expert";  // with this skill (LevelBot::Skill::named); the seed is the run's
        bool record = false;              // the run is recorded as a replay (recording())
        // The run plays this replay: the scenario gives only its start; the replay's saved progress
        // is in the store before it begins, and the run is over after the replay's last frame.
        const platform::Replay* replay = nullptr;
    };

    // A bot's run ends at the end of its level, or at this limit (game seconds).
    static constexpr double kBotTimeLimit = 3600;

    ScriptedRun(const headless::Scenario& scenario, const Options& options);

    platform::Engine& engine() { return engine_; }
    headless::ScenarioRunner& runner() { return runner_; }
    LevelBot* bot() { return bot_ ? &*bot_ : nullptr; }
    uint32_t seed() const { return seed_; }

    // Sets the run up before the first frame; false when it cannot start (finish() says why).
    bool start();
    // The scenario's due steps, then the bot's move; false once the run is over (the bot's level ended
    // a few seconds ago, for its dialog, or the scenario's limit is reached).
    bool betweenFrames(const headless::ScenarioRunner::ScreenshotTaker& shoot = nullptr);
    // The engine's frame of `seconds`, through the recording or the replay when there is one.
    void frame(double seconds);
    headless::ScenarioResult finish();
    // The whole run headless, start to finish, at the options' frame time: what the program's
    // --headless does, and the level tests' bot runs with it, so both play the same frames.
    headless::ScenarioResult playHeadless();
    // A plain run of a level (no steps): the scenario of the program's --level N --explorer E, played
    // for `timeLimit` seconds of game time or, by the bot, until the level is over.
    static headless::Scenario levelScenario(int level, int explorer, double timeLimit);
    // The run's recording so far (Options::record), with its start filled in; null when not recorded.
    platform::Replay* recording() { return recorder_ ? &recorder_->replay() : nullptr; }
    platform::ReplayPlayer* player() { return player_ ? &*player_ : nullptr; }
    // The bot lost or gave up: the run's exit status says so (1) when the scenario itself passed.
    int exitStatus(const headless::ScenarioResult& result) const;

  private:
    static platform::EngineConfig configFor(const headless::Scenario& scenario, const Options& options);

    headless::Scenario scenario_;
    Options options_;
    uint32_t seed_;
    platform::Engine engine_;
    headless::ScenarioRunner runner_;
    std::optional<LevelBot> bot_;
    std::unique_ptr<platform::ReplayRecorder> recorder_;
    std::optional<platform::ReplayPlayer> player_;
    double botOverAt_ = -1;
};

}  // namespace app
