// The torchtomb program seen from outside: a plain headless run starts the game, the README's tour
// reaches every moment it pictures, a second instance keeps off the first one's saves; bad options
// and bad scenarios get a message on standard error and exit status 2.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/ProgramRun.h"

namespace {

using test_support::Outcome;
using test_support::slurp;

std::string tempPath(const std::string& name) {
    return test_support::tempPath("torchtomb_program", name);
}

Outcome runProgram(const std::string& args) {
    return test_support::runProgram(TT_TORCHTOMB_BINARY, args, "torchtomb_program");
}

std::string writeScenario(const std::string& name, const std::string& text) {
    const std::string path = tempPath(name + ".json");
    std::ofstream(path) << text;
    return path;
}

// Without a scene, a level or a scenario, headless as in the window, the game starts at its start-up
// scene and goes on to the home scene.
TEST(Program, APlainHeadlessRunStartsTheGame) {
    Outcome o = runProgram("--headless --frames 240");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("torchtomb: scene PlugIn, 240 frames"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("scene_active   scene=MainMenu"), std::string::npos) << o.out;
}

// A second instance on a save folder in use (held here by this test's own store) says so in one line,
// plays on with its progress in memory, and leaves the first one's store as it was.
TEST(Program, ASecondInstanceOnASaveFolderInUseKeepsItsProgressInMemory) {
    const std::string saves = tempPath("shared-saves");
    platform::Log::setQuiet(true);
    platform::PreferenceStore first;
    ASSERT_TRUE(first.open(saves));
    first.setInt("GemsInHand", 41);
    ASSERT_TRUE(first.save());
    const std::string before = slurp(saves + "/store.json");

    // 20 s of invisibility bought in the store for 3 gems.
    const std::string scenario = writeScenario("buy", R"({"scene": "PlugIn", "timeLimit": 4, "strict": true,
        "steps": [{"at": 2.0, "do": "press", "operation": "ShowStoreDialog"},
                  {"at": 2.5, "do": "press", "operation": "ShowInvisiblePowerDialog"},
                  {"at": 3.2, "do": "press", "operation": "AddVisiblePowerOnGems", "button": "0"}]})");
    Outcome o = runProgram("--headless --scenario '" + scenario + "' --save-dir '" + saves + "'");
    platform::Log::setQuiet(false);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("another torchtomb is using the save folder"), std::string::npos) << o.err;
    // It started from what was saved and spent the gems in memory.
    EXPECT_NE(o.out.find("\"GemsInHand\":38"), std::string::npos) << o.out;
    EXPECT_EQ(slurp(saves + "/store.json"), before);
}

// The README's pictures come from content/scenarios/readme-tour.json played in the window; headless
// it must still reach every moment it pictures, so that a change to the game cannot quietly spoil them.
TEST(Program, TheReadmeTourReachesEveryMomentItPictures) {
    const std::string trace = tempPath("tour.jsonl");
    // Its own save folder: the tour saves the wheel's spin, which no other test should start from.
    Outcome o =
        runProgram("--headless --scenario '" TT_SOURCE_DIR "/content/scenarios/readme-tour.json' --trace '" +
                   trace + "' --save-dir '" + tempPath("tour-saves") + "'");
    ASSERT_EQ(o.status, 0) << o.err;  // strict: every press found its button
    std::vector<nlohmann::json> events;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    // The first event matching `field` = `value` (a button's operation, a game event, a shot's file).
    auto first = [&](const char* field, const char* value) {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].value(field, "") == value) return i;
        return events.size();
    };
    const struct {
        const char* file;
        const char* afterField;
        const char* after;
        const char* beforeField;
        const char* before;
    } shots[] = {
        {"home.png", "scene", "MainMenu", "operation", "ShowStoreDialog"},
        {"store.png", "operation", "ShowWeaponsDialog", "operation", "HideCurrentDialog"},
        {"wheel.png", "event", "TurnWheel", "event", "GiveAwardByAngle"},
        {"grid.png", "operation", "PlayerSelected", "operation", "LoadLevel"},
        {"level-0-play.png", "event", "HideObjectiveDialog", "event", "ShowLevelFailedDialog"},
    };
    for (const auto& shot : shots) {
        const size_t at = first("file", shot.file);
        ASSERT_LT(at, events.size()) << "no screenshot step for " << shot.file;
        EXPECT_EQ(events[at]["ok"], true) << shot.file;
        EXPECT_EQ(events[at]["taken"], false) << shot.file;
        EXPECT_LT(first(shot.afterField, shot.after), at) << shot.file << " comes before " << shot.after;
        EXPECT_GT(first(shot.beforeField, shot.before), at) << shot.file << " comes after " << shot.before;
    }
    const nlohmann::json& snapshot = events.back();
    EXPECT_EQ(snapshot["scene"], "Level_Size_Test");
    EXPECT_GT(snapshot["player"]["mPlayerHealth"].get<double>(), 0);
}

struct BadRun {
    const char* name;
    const char* scenario;  // written to a file and passed with --scenario; empty: `args` alone
    const char* args;
    const char* message;
};

class ProgramRefuses : public testing::TestWithParam<BadRun> {};

TEST_P(ProgramRefuses, WithAMessageAndExitStatus2) {
    const BadRun& bad = GetParam();
    std::string args = bad.args;
    if (*bad.scenario) args += " --scenario '" + writeScenario(bad.name, bad.scenario) + "'";
    Outcome o = runProgram(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(bad.message), std::string::npos) << "stderr was: " << o.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramRefuses,
    testing::Values(
        BadRun{"unknown_option", "", "--headless --bogus", "Usage: torchtomb"},
        BadRun{"screenshot_with_scenario", "", "--scenario x.json --screenshot x.png",
               "--scenario excludes --screenshot"},
        BadRun{"screenshot_with_bot", "", "--level 0 --bot --screenshot x.png",
               "--screenshot excludes --bot"},
        BadRun{"unknown_bot_skill", "", "--headless --level 0 --bot wizard",
               "--bot: wizard not in {expert,novice}"},
        BadRun{"frame_time_in_a_plain_window", "", "--frame-time 0.02",
               "--frame-time needs --headless or --scenario"},
        BadRun{"shots_without_scenario", "", "--headless --shots /tmp", "--shots requires --scenario"},
        // A scenario names its own scene and ends at its own time limit.
        BadRun{"scene_with_scenario", "", "--headless --scenario x.json --scene MainMenu",
               "--scenario excludes --scene"},
        BadRun{"frames_with_scenario", "", "--headless --scenario x.json --frames 10",
               "--scenario excludes --frames"},
        BadRun{"missing_file", "", "--headless --scenario /nonexistent/s.json",
               "/nonexistent/s.json: cannot be read"},
        // Files that are no files, or that never end, are refused before they are read.
        BadRun{"scenario_folder", "", "--headless --scenario /tmp", "scenario /tmp: is a folder, not a file"},
        BadRun{"endless_scenario", "", "--headless --scenario /dev/zero",
               "scenario /dev/zero: is not a regular file"},
        BadRun{"endless_level_file", "", "--headless --level 0 --level-file /dev/zero",
               "--level-file: /dev/zero: is not a regular file"},
        // Numbers a run could not end with, and ranges printed as a person reads them.
        BadRun{"frame_time_not_a_number", "", "--headless --frame-time nan",
               "--frame-time: must be a number of seconds from 0.0001 to 1, got 'nan'"},
        BadRun{"frame_time_infinite", "", "--headless --frame-time inf", "from 0.0001 to 1, got 'inf'"},
        BadRun{"no_frames", "", "--headless --frames 0",
               "--frames: must be a whole number from 1 to 2147483647, got '0'"},
        BadRun{"frames_not_whole", "", "--headless --frames 2.5", "--frames: must be a whole number"},
        BadRun{"not_json", "{\"scene\": ", "--headless", "not valid JSON"},
        BadRun{"missing_field", R"({"scene": "PlugIn"})", "--headless", "field 'timeLimit' is missing"},
        BadRun{
            "wrong_type",
            R"({"scene": "PlugIn", "timeLimit": 2, "steps": [{"do": "back"}, {"do": "back"}, {"at": "soon", "do": "back"}]})",
            "--headless", "step 3: field 'at' must be a number"},
        BadRun{"unknown_step", R"({"scene": "PlugIn", "timeLimit": 2, "steps": [{"do": "jump"}]})",
               "--headless", "step 1: field 'do': unknown step kind 'jump'"},
        BadRun{"unknown_scene", R"({"scene": "Nowhere", "timeLimit": 2})", "--headless",
               "unknown scene 'Nowhere'"},
        BadRun{"level_beyond_the_game", R"({"level": 30, "timeLimit": 2})", "--headless",
               "field 'level': the level must be between 0 and 29, got 30"},
        BadRun{"unknown_explorer", R"({"level": 0, "explorer": "child", "timeLimit": 2})", "--headless",
               "field 'explorer': the explorer must be 0 or \"male\", 1 or \"female\""},
        BadRun{"unknown_ad_setting", R"({"scene": "PlugIn", "timeLimit": 2, "ads": {"fil": false}})",
               "--headless", "field 'ads' is not usable: unknown ad setting 'fil'"},
        BadRun{"unreadable_level_file",
               R"({"scene": "PlugIn", "timeLimit": 2, "levelFile": "/nonexistent/l.json"})", "--headless",
               "field 'levelFile': /nonexistent/l.json: cannot be read"},
        BadRun{"level_option_out_of_range", "", "--headless --level 30",
               "--level: Value 30 not in range 0 to 29"},
        BadRun{"explorer_without_level", "", "--headless --explorer 1", "--explorer requires --level"}),
    [](const testing::TestParamInfo<BadRun>& info) { return std::string(info.param.name); });

}  // namespace
