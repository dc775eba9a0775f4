#include "app/ScriptedRun.h"

#include <memory>

#include "actors/PlayerController.h"
#include "app/GameScenes.h"
#include "app/GameSnapshot.h"
#include "frontends/headless/HeadlessRunner.h"
#include "platform/core/Object.h"
#include "platform/prefs/PreferenceStore.h"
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
    // A `bot` step's bot plays the level from where it is; a `set` step changes the explorer's figures.
    runner_.setBotMaker([this]() -> headless::ScenarioRunner::BotMove {
        auto bot = std::make_shared<LevelBot>(engine_, LevelBot::Skill::expert(), seed_);
        return [bot] { return bot->betweenFrames(); };
    });
    runner_.setExplorerSetter([this](std::optional<int> health, std::optional<int> fuel) -> std::string {
        platform::Object* object = engine_.find("Player");
        PlayerController* player = object ? object->getComponent<PlayerController>() : nullptr;
        if (!player) return "no explorer is playing (no active object named 'Player')";
        if (health) player->setPlayerHealth(*health);
        // As a torch pick-up sets it: the flames lit again; the torch dims from 2 left, as ever.
        if (fuel) player->setPlayerTorchFuel(*fuel);
        return "";
    });
    if (options.bot)
        bot_.emplace(engine_, LevelBot::Skill::named(options.botSkill).value_or(LevelBot::Skill::expert()),
                     seed_);
}

bool ScriptedRun::start() {
    std::map<std::string, int, std::less<>> saved;
    if (options_.replay) {
        // The saved progress the recorded run began from, in memory: a replay leaves the saves alone.
        for (const auto& [key, value] : options_.replay->saved) engine_.preferences().setInt(key, value);
    } else if (options_.record) {
        // What was saved before the run: the runner opens the folder again as it starts.
        if (!options_.saveDir.empty() && engine_.preferences().open(options_.saveDir))
            saved = engine_.preferences().values();
    }
    // A replay's progress lives in memory only: it neither reads nor changes the saves.
    if (!runner_.start(scenario_, options_.tracePath, options_.replay ? "" : options_.saveDir)) return false;
    if (options_.replay) {
        player_.emplace(engine_, *options_.replay);
    } else if (options_.record) {
        recorder_ = std::make_unique<platform::ReplayRecorder>(engine_, options_.frameTime);
        platform::Replay& replay = recorder_->replay();
        replay.seed = seed_;
        replay.saved = std::move(saved);
        replay.scene = scenario_.level ? "" : scenario_.scene;
        replay.startLevel = replay.level = scenario_.level.value_or(-1);
        replay.explorer = scenario_.explorer.value_or("");
        replay.preferences = scenario_.preferences;
        replay.ads = scenario_.ads ? scenario_.ads->dump() : "";
        replay.levelFile = scenario_.levelFile;
    }
    return true;
}

void ScriptedRun::frame(double seconds) {
    if (player_)
        player_->frame();
    else if (recorder_)
        recorder_->frame(seconds);
    else
        engine_.frame(seconds);
}

bool ScriptedRun::betweenFrames(const headless::ScenarioRunner::ScreenshotTaker& shoot) {
    if (!runner_.betweenFrames(shoot)) return false;
    if (player_ && (player_->done() || player_->stopAsked())) return false;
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
        while (betweenFrames()) frame(options_.frameTime);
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
