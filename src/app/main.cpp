// The torchtomb program: reads the command line, builds the engine with the game's scenes and hands it
// to a front end: the headless runner (scenarios, scripted runs) or the desktop window.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/GameRecording.h"
#include "app/GameScenes.h"
#include "app/ReplayFiles.h"
#include "app/ScriptedRun.h"
#include "bot/LevelBot.h"
#include "frontends/headless/HeadlessRunner.h"
#include "frontends/headless/Scenario.h"
#include "frontends/headless/ScenarioRunner.h"
#include "frontends/headless/TraceSummary.h"
#include "platform/ads/AdOverlay.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/input/Replay.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameContent.h"
#include "scenes/GameplayScene.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelStart.h"
#include "state/GameConstants.h"

#include "BuildSettings.h"

#ifdef TT_HAVE_DESKTOP
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "frontends/desktop/DesktopRun.h"
#include "hud/HUD.h"
#define TT_DESKTOP_RUN 1

extern char** environ;
#endif

namespace {

// Headless or in the window, a run without a scene, a level or a scenario starts the game at its
// start-up scene.
constexpr const char* kFirstScene = GameConstants::PlugIn_Screen;

struct Options {
    bool headless = false;
    std::string scenario;
    std::string trace;
    std::optional<uint64_t> seed;
    std::string saveDir;
    double frameTime = headless::kDefaultFrameTime;
    std::string scene;         // empty: the front end's first scene
    std::optional<int> level;  // start straight in this level...
    int explorer = 0;          // ...with this explorer
    bool bot = false;          // ...played by the bot
    std::string botSkill;      // ...of this skill (expert, novice)
    std::string levelFile;     // levels built from this file instead of the game's own
    std::string shots;         // folder of a scenario's screenshots
    std::string screenshot;
    int frames = 0;
    int benchFrames = 0;
    std::string window = "1280x720";
    bool fullscreen = false;
    std::string record;  // write the run's replay here
    std::string replay;  // play this replay
};

[[maybe_unused]] bool parseWindow(const std::string& text, int& width, int& height) {
    unsigned w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%u%c%u%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 64 ||
        h < 64 || w > 16384 || h > 16384) {
        std::cerr << "torchtomb: --window: expected WIDTHxHEIGHT such as 1280x720 (64 to 16384 each), got '"
                  << text << "'\n";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Checks with messages a user reads at once: "must be a whole number from 1 up, got 0", with no
// floating-point limits printed and no value that is not a number (nan, inf) let through.
CLI::Validator wholeNumberFromOne() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            long long n = 0;
            size_t used = 0;
            try {
                n = std::stoll(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != text.size() || n < 1 || n > INT_MAX)
                return "must be a whole number from 1 to " + std::to_string(INT_MAX) + ", got '" + text + "'";
            return "";
        },
        "N >= 1");
}

CLI::Validator secondsWithin(double least, double most, const char* words) {
    return CLI::Validator(
        [least, most, words](std::string& text) -> std::string {
            double seconds = 0;
            size_t used = 0;
            try {
                seconds = std::stod(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // NaN fails every comparison, so it is checked for itself: it would pass a range check.
            if (used != text.size() || !std::isfinite(seconds) || seconds < least || seconds > most)
                return std::string("must be a number of seconds from ") + words + ", got '" + text + "'";
            return "";
        },
        words);
}

// Every level is built from `path`, checked first so that a bad file stops the run before it starts.
bool useLevelFile(const std::string& path, std::string& error) {
    LevelProblem problem;
    if (!LevelFile::read(path, problem)) {
        error = problem.message();
        return false;
    }
    GameplayScene::useLevelFile(path);
    return true;
}

// A scenario's relative level file is read from the scenario's folder, else from the game's content
// (GameContent), where "content/levels/level-test.json" is levels/level-test.json: so that path works
// from anywhere, in the build folder and installed.
std::string scenarioLevelFile(const std::string& scenarioPath, const std::string& levelFile) {
    if (levelFile.empty() || levelFile.front() == '/') return levelFile;
    const size_t slash = scenarioPath.rfind('/');
    const std::string besideScenario =
        (slash == std::string::npos ? std::string() : scenarioPath.substr(0, slash + 1)) + levelFile;
    const std::string prefix = "content/";
    const std::string inGame =
        GameContent::file(levelFile.starts_with(prefix) ? levelFile.substr(prefix.size()) : levelFile);
    if (!std::ifstream(besideScenario) && std::ifstream(inGame)) return inGame;
    return besideScenario;
}

// A scripted run never touches the player's own progress: it saves only where it is told to.
std::string scriptedSaveDir(const Options& options) {
    if (!options.saveDir.empty()) return options.saveDir;
    const char* env = std::getenv("TORCHTOMB_SAVE_DIR");
    return env ? env : "";
}

// Where a screenshot step's file goes: in the current directory, or in the --shots folder.
[[maybe_unused]] std::string shotPath(const Options& options, const std::string& file) {
    if (options.shots.empty() || file.front() == '/') return file;
    return options.shots + (options.shots.back() == '/' ? "" : "/") + file;
}

#ifdef TT_DESKTOP_RUN
// Plays the scenario in the window: the runner's work between frames, at the headless frame time, as
// fast as vsync allows. Returns the front end's status (2: no window could be had).
int playInWindow(const Options& options, double frameTime, int width, int height, app::ScriptedRun& run) {
    desktop::DesktopOptions desk;
    desk.width = width;
    desk.height = height;
    desk.fullscreen = options.fullscreen;
    desk.frameTime = frameTime;
    desk.runFrame = [&](double seconds) { run.frame(seconds); };
    if (!options.shots.empty()) {
        std::error_code failed;
        std::filesystem::create_directories(options.shots, failed);
    }
    // Nobody would close an ad in a scripted run: there is no ad overlay, the networks answer at once.
    desk.betweenFrames = [&](const desktop::DesktopOptions::Screenshot& shoot) {
        return run.betweenFrames([&](const std::string& file) { return shoot(shotPath(options, file)); });
    };
    platform::Engine& engine = run.engine();
    const int status = desktop::runDesktop(engine, desk, "");
    if (status == 0 && !run.runner().over())
        platform::Log::line("scenario: the window was closed at " + std::to_string(engine.time().time()) +
                            " s, before the end of the run");
    return status;
}
#endif

using app::levelHash;
using app::levelOutcome;
using app::loadReplay;

int playGameReplay(const Options& options, const platform::Replay& replay, bool inWindow);

// A scenario, or a plain headless run of a scene or a level, played headless or in the window.
int runScenario(const Options& options, bool framesGiven, bool inWindow) {
    // The window's size is checked before anything starts.
    int width = 0, height = 0;
    if (inWindow && !parseWindow(options.window, width, height)) return headless::kExitBadInput;
    headless::Scenario scenario;
    std::string error;
    platform::Replay replay;
    if (!options.replay.empty()) {
        if (!loadReplay(options.replay, replay, error)) {
            std::cerr << "torchtomb: " << error << '\n';
            return headless::kExitBadInput;
        }
        if (replay.start == platform::Replay::Start::Game) return playGameReplay(options, replay, inWindow);
        // The replay's start; its frames do the rest.
        scenario = app::replayScenario(replay);
        // The window shows the screen the replay was played on.
        if (inWindow && replay.screenWidth >= 64 && replay.screenHeight >= 64) {
            width = replay.screenWidth;
            height = replay.screenHeight;
        }
    } else if (!options.scenario.empty()) {
        if (!headless::Scenario::load(options.scenario, scenario, error)) {
            std::cerr << "torchtomb: " << error << '\n';
            return headless::kExitBadInput;
        }
        scenario.levelFile = scenarioLevelFile(options.scenario, scenario.levelFile);
    } else {
        // A plain run of a scene or a level: no steps, as many frames as asked for (one second by default).
        // The bot plays until the level is over (a few seconds more, for its dialog), or the limit.
        const double timeLimit = options.bot && !framesGiven
                                     ? app::ScriptedRun::kBotTimeLimit
                                     : (framesGiven ? options.frames : 60) * options.frameTime;
        if (options.level) {
            scenario = app::ScriptedRun::levelScenario(*options.level, options.explorer, timeLimit);
        } else {
            scenario.scene = options.scene.empty() ? kFirstScene : options.scene;
            scenario.timeLimit = timeLimit;
        }
        scenario.levelFile = options.levelFile;
    }
    if (!scenario.levelFile.empty() && !useLevelFile(scenario.levelFile, error)) {
        std::cerr << "torchtomb: "
                  << (options.scenario.empty() ? "--level-file: "
                                               : "scenario " + options.scenario + ": field 'levelFile': ")
                  << error << '\n';
        return headless::kExitBadInput;
    }

    app::ScriptedRun::Options runOptions;
    if (options.seed) runOptions.seed = static_cast<uint32_t>(*options.seed);
    runOptions.frameTime = options.frameTime;
    if (!options.replay.empty()) {
        runOptions.seed = replay.seed;
        runOptions.frameTime = replay.step;
        runOptions.replay = &replay;
    }
    runOptions.record = !options.record.empty();
    runOptions.tracePath = options.trace;
    runOptions.saveDir = scriptedSaveDir(options);
    runOptions.bot = options.bot;
    runOptions.botSkill = options.botSkill;
    app::ScriptedRun run(scenario, runOptions);
    platform::Engine& engine = run.engine();
    // A scripted window run opens no browser either: links are recorded (and traced) only.
    if (inWindow) engine.application().setUrlMode(platform::Application::UrlMode::Record);

    headless::ScenarioResult result;
    if (!inWindow) {
        result = run.playHeadless();
    } else {
        int status = 0;
#ifdef TT_DESKTOP_RUN
        if (run.start()) status = playInWindow(options, runOptions.frameTime, width, height, run);
#endif
        result = run.finish();
        if (status != 0) return status;
    }
    if (!result.error.empty()) {
        std::cerr << "torchtomb: " << (options.scenario.empty() ? "" : "scenario " + options.scenario + ": ")
                  << result.error << '\n';
        return result.exitStatus;
    }
    if (platform::Replay* recorded = run.recording()) {
        app::finishRecording(*recorded);
        if (LevelBot* bot = run.bot(); bot && bot->endedAt() > bot->startedAt())
            recorded->playSeconds = bot->endedAt() - bot->startedAt();
        if (!recorded->write(options.record, error)) {
            std::cerr << "torchtomb: --record: " << error << '\n';
            return headless::kExitBadInput;
        }
    }

    const std::string what = !options.replay.empty()     ? "replay " + options.replay
                             : !options.scenario.empty() ? "scenario " + options.scenario
                             : scenario.level            ? "level " + std::to_string(*scenario.level)
                                                         : "scene " + scenario.scene;
    std::cout << "torchtomb: " << what << ", " << engine.frameCount() << " frames of " << options.frameTime
              << " s, seed " << run.seed() << (inWindow ? ", in the window" : "") << '\n';
    if (!scenario.description.empty()) std::cout << "  " << scenario.description << '\n';
    headless::TraceSummary::write(engine.trace().events(), std::cout);
    if (result.failedSteps > 0)
        std::cout << result.failedSteps << " step(s) could not be carried out"
                  << (scenario.strict ? " (strict scenario: exit status 1)" : "") << '\n';
    std::cout << "snapshot: " << result.snapshot.dump() << '\n';
    if (LevelBot* bot = run.bot()) std::cout << "bot: " << bot->summary() << '\n';
    if (const platform::ReplayPlayer* player = run.player())
        std::cout << "replay: " << player->framesPlayed() << " of " << replay.frameCount() << " frames played"
                  << (replay.outcome.empty() ? "" : "; recorded: " + replay.outcome) << '\n';
    return run.exitStatus(result);
}

// Plays a replay of the game's own start (a run in the window or the page), headless or in the window.
int playGameReplay(const Options& options, const platform::Replay& replay, bool inWindow) {
    platform::EngineConfig config;
    config.seed = replay.seed;
    platform::Engine engine(config);
    // The saved progress it began from, in memory: a replay leaves the player's saves alone.
    for (const auto& [key, value] : replay.saved) engine.preferences().setInt(key, value);
    app::registerGameScenes(engine);
    if (!options.trace.empty() && !engine.trace().openFile(options.trace)) {
        std::cerr << "torchtomb: cannot write the trace to " << options.trace << '\n';
        return headless::kExitBadInput;
    }
    std::string error;
    if (!replay.levelFile.empty() && !useLevelFile(replay.levelFile, error)) {
        std::cerr << "torchtomb: replay " << options.replay << ": " << error << '\n';
        return headless::kExitBadInput;
    }
    std::string firstScene = replay.scene;
    if (replay.startLevel >= 0) {
        LevelStart::registerIn(engine, replay.startLevel, std::atoi(replay.explorer.c_str()));
        firstScene = LevelStart::kSceneName;
    }
    if (!engine.scenes().hasScene(firstScene)) {
        std::cerr << "torchtomb: replay " << options.replay << ": there is no scene \"" << firstScene
                  << "\"\n";
        return headless::kExitBadInput;
    }
    if (replay.adOverlay) platform::AdOverlay::create(engine);
    engine.application().setUrlMode(platform::Application::UrlMode::Record);
    platform::ReplayPlayer player(engine, replay);
    int status = 0;
    if (!inWindow) {
        headless::HeadlessRunner runner(engine, replay.step);
        engine.scenes().loadScene(firstScene);
        while (player.frame() && !runner.quitRequested()) {
        }
    } else {
#ifdef TT_DESKTOP_RUN
        desktop::DesktopOptions desk;
        desk.width = std::max(64, replay.screenWidth);
        desk.height = std::max(64, replay.screenHeight);
        desk.fullscreen = options.fullscreen;
        desk.runFrame = [&](double) { player.frame(); };
        desk.betweenFrames = [&](const desktop::DesktopOptions::Screenshot&) {
            return !player.done() && !player.stopAsked();
        };
        status = desktop::runDesktop(engine, desk, firstScene);
#endif
    }
    std::cout << "torchtomb: replay " << options.replay << ", " << engine.frameCount() << " frames"
              << (inWindow ? ", in the window" : "") << '\n';
    headless::TraceSummary::write(engine.trace().events(), std::cout);
    std::cout << "replay: " << player.framesPlayed() << " of " << replay.frameCount() << " frames played"
              << (replay.outcome.empty() ? "" : "; recorded: " + replay.outcome) << '\n';
    return status;
}

#ifdef TT_DESKTOP_RUN
// This program run again with `args`; its process id, or -1. Its scripted runs keep to memory: the
// player's saves are never theirs.
pid_t runThisProgram(const std::vector<std::string>& args) {
    std::vector<std::string> words{"/proc/self/exe"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("TORCHTOMB_SAVE_DIR=", 0) != 0) env.push_back(*e);
    env.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), env.data()) != 0) return -1;
    return pid;
}

// "Watch how" on the level-failed dialog: the bot's winning run of the level, recorded headless on
// the spot (kept in the replays folder while the level stays as it is), played in a window of its own.
void watchTheBotWin(const std::string& folder, int level, int explorer) {
    char name[48];
    std::snprintf(name, sizeof name, "bot-level-%02d-%d.ttreplay", level, explorer);
    const std::string path =
        (folder.empty() ? std::filesystem::temp_directory_path().string() : folder) + "/" + name;
    std::error_code failed;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), failed);
    platform::Replay kept;
    std::string error;
    bool ready = loadReplay(path, kept, error);
    for (const char* seed : {"7", "1", "2", "3"}) {
        if (ready) break;
        const pid_t bot =
            runThisProgram({"--headless", "--level", std::to_string(level), "--explorer",
                            std::to_string(explorer), "--bot", "--seed", seed, "--record", path});
        int status = 0;
        ready = bot > 0 && waitpid(bot, &status, 0) == bot && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    if (!ready) {
        platform::Log::line("watch how: the bot found no way through level " + std::to_string(level));
        return;
    }
    if (runThisProgram({"--replay", path}) < 0)
        platform::Log::line("watch how: the replay window cannot be opened");
}
#endif

int runWindowed(const Options& options, bool framesGiven) {
#ifdef TT_DESKTOP_RUN
    desktop::DesktopOptions desk;
    if (!parseWindow(options.window, desk.width, desk.height)) return headless::kExitBadInput;
    desk.fullscreen = options.fullscreen;
    desk.screenshotPath = options.screenshot;
    desk.screenshotFrames = options.screenshot.empty() ? 0 : (framesGiven ? options.frames : 60);
    desk.benchFrames = options.benchFrames;
    // Screenshots and benchmarks run as fast as they can.
    desk.vsync = options.screenshot.empty() && options.benchFrames == 0;
    platform::EngineConfig config;
    if (options.seed) config.seed = static_cast<uint32_t>(*options.seed);
    platform::Engine engine(config);
    // Without a usable folder the store keeps the progress in memory (and says so once).
    const std::string saveDir = platform::PreferenceStore::resolveDirectory(options.saveDir);
    if (!saveDir.empty()) engine.preferences().open(saveDir);
    app::registerGameScenes(engine);
    if (!options.trace.empty() && !engine.trace().openFile(options.trace)) {
        std::cerr << "torchtomb: cannot write the trace to " << options.trace << '\n';
        return headless::kExitBadInput;
    }
    std::string error;
    if (!options.levelFile.empty() && !useLevelFile(options.levelFile, error)) {
        std::cerr << "torchtomb: --level-file: " << error << '\n';
        return headless::kExitBadInput;
    }
    std::string firstScene = options.scene.empty() ? kFirstScene : options.scene;
    if (options.level) {
        LevelStart::registerIn(engine, *options.level, options.explorer);
        firstScene = LevelStart::kSceneName;
    }
    // The simulated ad networks' panel and banner, drawn on top of every scene and closed by the player.
    // Screenshot and benchmark runs are unattended: nobody would close an ad, so ads answer at once there.
    if (desk.vsync) platform::AdOverlay::create(engine);
    // A person's run is recorded (an unattended screenshot or benchmark is not).
    std::optional<app::GameRecording> recording;
    if (desk.vsync) {
        const std::map<std::string, int, std::less<>> saved = engine.preferences().values();
        recording.emplace(engine, saveDir.empty() ? "" : saveDir + "/replays", options.levelFile);
        platform::Replay& replay = recording->replay();
        replay.start = platform::Replay::Start::Game;
        replay.seed = config.seed;
        replay.saved = saved;
        replay.scene = options.level ? "" : firstScene;
        replay.startLevel = options.level.value_or(-1);
        replay.explorer = std::to_string(options.explorer);
        replay.levelFile = options.levelFile;
        replay.adOverlay = true;
        desk.runFrame = [&](double seconds) { recording->frame(seconds); };
        const std::string replays = saveDir.empty() ? "" : saveDir + "/replays";
        HUD::watchHow = [replays](int level, int explorer) { watchTheBotWin(replays, level, explorer); };
    }
    const int status = desktop::runDesktop(engine, desk, firstScene);
    if (recording) recording->close();
    return status;
#else
    (void)options;
    (void)framesGiven;
    std::cerr << "torchtomb: this build has no desktop front end (it was configured with TT_DESKTOP=OFF).\n"
                 "Run a scripted session instead: torchtomb --headless --scenario FILE\n";
    return headless::kExitBadInput;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App cli{"torchtomb: a third-person action game in an Egyptian tomb.", "torchtomb"};
    cli.get_formatter()->column_width(28);

    CLI::Option* headlessFlag = cli.add_flag("--headless", options.headless,
                                             "Run without a window or sound (scenarios, scripted runs)");
    CLI::Option* scenarioOption =
        cli.add_option(
               "--scenario", options.scenario,
               "Scenario file to play, in the window or with --headless (JSON; see docs/scenarios.md)")
            ->type_name("FILE");
    cli.add_option("--trace", options.trace, "Write the trace of the run as JSON lines (see docs/trace.md)")
        ->type_name("OUT.jsonl");
    cli.add_option("--shots", options.shots,
                   "Folder for the scenario's screenshot steps (else the current directory)")
        ->needs(scenarioOption)
        ->type_name("DIR");
    cli.add_option("--seed", options.seed, "Seed of the game's random source")
        ->check(CLI::Range(uint64_t{0}, uint64_t{4294967295u}))
        ->type_name("N");
    cli.add_option("--save-dir", options.saveDir,
                   "Folder of the saved progress (else $TORCHTOMB_SAVE_DIR; else, playing in the window, "
                   "~/.local/share/torchtomb; scripted runs: none, kept in memory)")
        ->type_name("DIR");
    CLI::Option* frameTimeOption =
        cli.add_option("--frame-time", options.frameTime,
                       "Fixed frame time of a headless or scenario run (default 1/60)")
            ->check(secondsWithin(0.0001, 1.0, "0.0001 to 1"))
            ->type_name("SECONDS");
    CLI::Option* sceneOption =
        cli.add_option("--scene", options.scene, "Scene to start in (default: the start-up scene, PlugIn)")
            ->excludes(scenarioOption)
            ->type_name("NAME");
    CLI::Option* levelOption =
        cli.add_option("--level", options.level,
                       "Start straight in this level (0 to 29), through the loading screen")
            ->check(CLI::Range(0, GameConstants::Total_Levels_In_Game))
            ->excludes(sceneOption)
            ->excludes(scenarioOption)
            ->type_name("N");
    cli.add_option("--level-file", options.levelFile,
                   "Build the levels from this level file (docs/levels.md) instead of the game's own")
        ->excludes(scenarioOption)
        ->type_name("FILE");
    cli.add_option("--explorer", options.explorer,
                   "The explorer of --level: 0 the man (default), 1 the woman")
        ->check(CLI::Range(0, 1))
        ->needs(levelOption)
        ->type_name("0|1");
    CLI::Option* framesOption =
        cli.add_option(
               "--frames", options.frames,
               "Frames before the screenshot, or headless without a scenario: frames to run (default 60)")
            ->check(wholeNumberFromOne())
            ->excludes(scenarioOption)
            ->type_name("N");
    CLI::Option* screenshotOption =
        cli.add_option("--screenshot", options.screenshot, "Write a PNG of the window after --frames frames")
            ->excludes(headlessFlag)
            ->excludes(scenarioOption)
            ->type_name("FILE");
    CLI::Option* benchOption = cli.add_option("--bench-frames", options.benchFrames,
                                              "Run N frames as fast as possible and report frame times")
                                   ->check(wholeNumberFromOne())
                                   ->excludes(headlessFlag)
                                   ->excludes(scenarioOption)
                                   ->type_name("N");
    cli.add_option("--window", options.window, "Window size")
        ->capture_default_str()
        ->excludes(headlessFlag)
        ->type_name("WxH");
    cli.add_flag("--fullscreen", options.fullscreen, "Full-screen window")->excludes(headlessFlag);
    CLI::Option* recordOption =
        cli.add_option(
               "--record", options.record,
               "Write the run's replay to this file (a scenario or a --level run; see docs/replays.md)")
            ->excludes(screenshotOption)
            ->excludes(benchOption)
            ->type_name("FILE");
    cli.add_option("--replay", options.replay,
                   "Play a replay, in the window or with --headless, to the end it was recorded to")
        ->excludes(scenarioOption)
        ->excludes(sceneOption)
        ->excludes(levelOption)
        ->excludes(recordOption)
        ->excludes(screenshotOption)
        ->excludes(benchOption)
        ->type_name("FILE");
    // The bot's run is a scripted one: it has no screenshot or benchmark of its own.
    CLI::Option* botOption =
        cli.add_option("--bot", options.botSkill,
                       "The bot plays --level to its end: expert (default) or novice (see docs/bot.md)")
            ->expected(0, 1)
            ->default_str("expert")
            ->check(CLI::IsMember({"expert", "novice"}))
            ->type_name("[SKILL]")
            ->needs(levelOption)
            ->excludes(screenshotOption)
            ->excludes(benchOption);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            std::cout << cli.help();
            return 0;
        }
        std::cerr << "torchtomb: " << e.what() << "\n\n" << cli.help();
        return headless::kExitBadInput;
    }
    options.bot = botOption->count() > 0;

    // Everything but --help needs the game's levels: say at once where they were looked for.
    if (GameContent::folder().empty()) {
        std::cerr << "torchtomb: " << GameContent::notFoundMessage() << '\n';
        return headless::kExitBadInput;
    }
    const bool framesGiven = framesOption->count() > 0;
    if (frameTimeOption->count() > 0 && !options.headless && options.scenario.empty()) {
        std::cerr << "torchtomb: --frame-time needs --headless or --scenario (a plain window run keeps the "
                     "clock)\n\n"
                  << cli.help();
        return headless::kExitBadInput;
    }
    if (options.headless) return runScenario(options, framesGiven, false);
#ifdef TT_DESKTOP_RUN
    if (!options.scenario.empty() || options.bot || !options.replay.empty() || !options.record.empty())
        return runScenario(options, framesGiven, true);
#endif
    return runWindowed(options, framesGiven);
}
