#include "app/ScriptedRun.h"

#include "app/GameScenes.h"
#include "app/GameSnapshot.h"
#include "frontends/headless/HeadlessRunner.h"
#include "scenes/LevelStart.h"

namespace app {

namespace {
// A bot's run ends this long after the level is over (unscaled seconds), so its dialog is seen.
constexpr double kAfterTheBot = 3;
}  // namespace

platform::EngineConfig ScriptedRun::configFor(const headless::Scenario& scenario, const Options& options) {
    platform::EngineConfig config;
    if (options.seed)
        config.seed = *options.seed;
    else if (scenario.seed)
        config.seed = *scenario.seed;
    return config;
}

ScriptedRun::ScriptedRun(const headless::Scenario& scenario, const Options& options)
    : scenario_(scenario),
      options_(options),
      seed_(configFor(scenario, options).seed),
      engine_(configFor(scenario, options)),
      runner_(engine_, options.frameTime) {
    registerGameScenes(engine_);
    runner_.setLevelStarter([this](int level, const std::string& explorer, std::string& error) {
        return LevelStart::enter(engine_, level, explorer, error);
    });
    runner_.addSnapshotPart("GameConstants", [] { return GameSnapshot::sharedState(); });
    runner_.addSnapshotPart("player", [this] { return GameSnapshot::player(engine_); });
    runner_.setInspector([this](nlohmann::json& view) { GameSnapshot::inspect(engine_, view); });
    if (options.bot)
        bot_.emplace(engine_, LevelBot::Skill::named(options.botSkill).value_or(LevelBot::Skill::expert()),
                     seed_);
}

bool ScriptedRun::start() {
    return runner_.start(scenario_, options_.tracePath, options_.saveDir);
}

bool ScriptedRun::betweenFrames(const headless::ScenarioRunner::ScreenshotTaker& shoot) {
    if (!runner_.betweenFrames(shoot)) return false;
    if (!bot_ || bot_->betweenFrames()) return true;
    if (botOverAt_ < 0) botOverAt_ = engine_.time().realSeconds();
    return engine_.time().realSeconds() - botOverAt_ < kAfterTheBot;
}

headless::ScenarioResult ScriptedRun::finish() {
    return runner_.finish();
}

headless::ScenarioResult ScriptedRun::playHeadless() {
    const headless::HeadlessRunner frontEnd(engine_, options_.frameTime);
    if (start())
        while (betweenFrames()) engine_.frame(options_.frameTime);
    return finish();
}

headless::Scenario ScriptedRun::levelScenario(int level, int explorer, double timeLimit) {
    headless::Scenario scenario;
    scenario.level = level;
    scenario.explorer = std::to_string(explorer);
    scenario.timeLimit = timeLimit;
    return scenario;
}

int ScriptedRun::exitStatus(const headless::ScenarioResult& result) const {
    if (bot_ && result.exitStatus == headless::kExitOk && bot_->outcome() != LevelBot::Outcome::Complete)
        return 1;
    return result.exitStatus;
}

}  // namespace app
