// The scenarios that take the game's pictures (scripts/take-pictures): the README's and the screenshot
// tour's (content/scenarios/readme-*.json, screenshot-tour.json), played headless by the program. Each
// is strict, so every step must be carried out; and at every screenshot the inspect step taken with it
// must show what the picture is of: its dialog, its level, its fight. A retuned level, a renamed enemy
// or a dialog that comes later than it did spoils a picture quietly in the window; here it fails.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Plays each scenario headless in a child process, then walks its JSON-lines trace and judges
// every screenshot step against a table of expected pictures. play() returns the exit status, the
// messages about steps and the parsed events; the test keeps the latest scene, level and watched
// values and gathers the events and struck objects so far, so a picture is judged by what precedes
// it. Rows meet screenshots by position: adding, dropping or moving a screenshot in a scenario
// needs the same change in its row list. The enum's numbers are compared with the trace's
// enemyKind, so they must stay equal to it.
enum Kind { kNoFight = -1, kMummy = 0, kWitch = 1, kJackal = 2, kGolem = 3 };

// What one picture shows.
struct Picture {
    // The table names these fields with designated initialisers, which must follow the order of
    // declaration, so moving a field here breaks the rows. A field left out keeps its default,
    // which asks for nothing beyond the checks made on every picture.
    const char* file;
    std::vector<std::string> dialogs = {};   // dialog and panel fields that must be shown (others may be)
    std::vector<std::string> absent = {};    // ... and that must not
    const char* scene = "";                  // the active scene, when it is not the home or the level's
    // Level 0 is a real level, so -1 means unchecked. Any level from 0 up also requires the
    // level's scene to be active.
    int level = -1;                          // the level being played
    Kind fight = kNoFight;                   // an enemy of this kind, struck and alive, near the explorer
    // Matched with the latest watch event of the same name, so the scenario has to watch each
    // value listed here.
    std::map<std::string, int> values = {};  // watched values, as they stand
    std::vector<std::string> after = {};     // game events that have come already ...
    std::vector<std::string> notYet = {};    // ... and that have not
};

struct Case {
    const char* scenario;
    std::vector<Picture> pictures;  // every screenshot step of the scenario, in order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Case's namespace; a
// failing case is then reported by its scenario name instead of a dump of its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.scenario;
}

struct Played {
    // Stays apart from 0, so a run without a normal exit cannot pass for a success.
    int status = -1;
    std::string err;
    std::vector<json> events;
};

// Blocks until the program ends. The process id and the scenario name in the file names keep test
// processes running at the same time from overwriting each other's trace.
Played play(const std::string& scenario) {
    const std::string base =
        testing::TempDir() + "torchtomb_pictures_" + std::to_string(getpid()) + "_" + scenario;
    // Its own progress in memory: no save folder shared with the other tests running meanwhile.
    const std::string command = std::string("env -u TORCHTOMB_SAVE_DIR '") + TT_TORCHTOMB_BINARY +
                                "' --headless --scenario '" TT_SOURCE_DIR "/content/scenarios/" + scenario +
                                ".json' --trace '" + base + ".jsonl' >/dev/null 2>'" + base + ".err'";
    Played run;
    const int raw = std::system(command.c_str());
    // std::system gives a wait status, not an exit code: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS turns it back into 2.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream err(base + ".err");
    // Keeps only the lines about scenario steps, so that the failure message names the step that
    // was not carried out without the rest of the program's output.
    for (std::string line; std::getline(err, line);)
        if (line.find("scenario step") != std::string::npos) run.err += line + "\n";
    std::ifstream in(base + ".jsonl");
    // Each line must be one whole JSON value: parse throws on a broken or empty line, and the test
    // fails there. A trace that cannot be opened gives no events, which the final count of
    // pictures catches.
    for (std::string line; std::getline(in, line);) run.events.push_back(json::parse(line));
    return run;
}

// Uses x and z only and leaves out the height: (1, 5, 2) and (4, 0, 6) are hypot(3, 4) = 5 apart.
float flatDistance(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

class PictureScenarios : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(PictureScenarios, EveryStepIsCarriedOutAndEveryPictureShowsItsMoment) {
    const Case& c = GetParam();
    const Played run = play(c.scenario);
    ASSERT_EQ(run.status, 0) << c.scenario << " is strict and a step could not be carried out:\n" << run.err;

    // Walking the trace: the scene, the level and the enemies struck so far, the last inspect.
    std::string scene;
    // Holds -1 until the trace reports currentLevel, so a scenario that does not watch it fails
    // every row that names a level.
    int level = -1;
    std::set<std::string> struck, happened;
    std::map<std::string, json> watched;
    // Points into run.events, which is const and does not grow during the walk, so the pointer
    // stays valid.
    const json* seen = nullptr;
    size_t next = 0;
    for (const json& e : run.events) {
        const std::string kind = e["kind"];
        if (kind == "scene_active") scene = e["scene"];
        if (kind == "watch") watched[e["name"]] = e["value"];
        if (kind == "watch" && e["name"] == "GameConstants.currentLevel") level = e["value"];
        if (kind == "game") happened.insert(e["event"].get<std::string>());
        // The name of the object playing this clip is kept for the rest of the walk and later
        // looked up among the enemies of the inspect step.
        if (kind == "clip" && e["clip"] == "Player_GotHit") struck.insert(e["object"].get<std::string>());
        if (kind == "inspect") seen = &e;
        // The updates above run for every event, the checks below only for screenshots, so the
        // state already covers everything earlier in the trace.
        if (kind != "step" || e["do"] != "screenshot") continue;

        ASSERT_LT(next, c.pictures.size()) << "a picture the table does not know: " << e["file"];
        const Picture& p = c.pictures[next++];
        // Fatal, because after one mismatch every later picture would be held against the wrong
        // row.
        ASSERT_EQ(e["file"], p.file) << "the pictures come in another order";
        EXPECT_EQ(e["ok"], true) << p.file;
        EXPECT_EQ(e["taken"], false) << p.file << ": headless, nothing is taken";
        ASSERT_NE(seen, nullptr) << p.file << ": no inspect step before it";
        // seen survives from one picture to the next; without the equal times, an old inspect
        // could vouch for a later screenshot.
        ASSERT_EQ((*seen)["t"], e["t"]) << p.file << ": the inspect step must be at the picture's time";

        // Tests the first character: the default empty string gives 0 and takes the else branch,
        // while "Loading" is compared exactly.
        if (*p.scene) {
            EXPECT_EQ(scene, p.scene) << p.file;
        } else {
            EXPECT_TRUE(scene == "MainMenu" || scene == "Level_Size_Test") << p.file << " in " << scene;
        }
        // A set of names, so dialogs the row does not mention are ignored; a row must list under
        // absent what has to be gone, as 21-level-complete.png does with mRateUsMenu.
        std::set<std::string> shown;
        for (const json& d : (*seen)["interface"]["dialogs"]) shown.insert(d["field"].get<std::string>());
        for (const std::string& d : p.dialogs)
            EXPECT_TRUE(shown.count(d)) << p.file << ": " << d << " not shown";
        for (const std::string& d : p.absent) EXPECT_FALSE(shown.count(d)) << p.file << ": " << d << " shown";
        if (p.level >= 0) {
            EXPECT_EQ(scene, "Level_Size_Test") << p.file;
            EXPECT_EQ(level, p.level) << p.file;
        }
        // operator[] adds a null for a name that was never watched, and null equals no int, so a
        // missing watch fails instead of passing unnoticed.
        for (const auto& [name, value] : p.values) EXPECT_EQ(watched[name], value) << p.file << ": " << name;
        // Both lists look back to the start of the scenario. The turning wheel needs TurnWheel
        // without GiveAwardByAngle; the wheel's result needs GiveAwardByAngle to have come.
        for (const std::string& ev : p.after) EXPECT_TRUE(happened.count(ev)) << p.file << ": before " << ev;
        for (const std::string& ev : p.notYet) EXPECT_FALSE(happened.count(ev)) << p.file << ": after " << ev;
        if (p.fight != kNoFight) {
            const json& world = (*seen)["world"];
            ASSERT_TRUE(world["explorer"].is_object()) << p.file;
            bool fighting = false;
            // One and the same enemy must meet all the conditions: the right kind, alive, struck
            // earlier and near. The limit is strict, so 2.9 counts and 3.0 does not.
            for (const json& enemy : world["enemies"])
                fighting = fighting || (enemy["enemyKind"] == p.fight && !enemy["died"].get<bool>() &&
                                        struck.count(enemy["name"].get<std::string>()) &&
                                        flatDistance(enemy["position"], world["explorer"]["position"]) < 3.f);
            EXPECT_TRUE(fighting) << p.file << ": no struck enemy of kind " << p.fight << " within 3 m";
        }
    }
    // The check inside the loop catches a screenshot too many; this one catches too few, such as
    // readme-chapters stopping after four of its six.
    EXPECT_EQ(next, c.pictures.size()) << "pictures of the table that the scenario does not take";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureScenarios,
    testing::Values(
        Case{"readme-tour",
             {{.file = "home.png", .dialogs = {"mMainMenu"}},
              {.file = "store.png", .dialogs = {"mWeaponsMenu"}},
              {.file = "wheel.png",
               .dialogs = {"spinMenu"},
               .after = {"TurnWheel"},
               .notYet = {"GiveAwardByAngle"}},
              {.file = "grid.png", .dialogs = {"mLevelSelectionMenu"}},
              {.file = "level-0-play.png",
               .dialogs = {"mHUDMenu"},
               .level = 0,
               .values = {{"GameConstants.currentPlayer", 1}}}}},
        Case{"readme-chapters",
             {{.file = "level-7-play.png", .dialogs = {"mHUDMenu"}, .level = 7},
              {.file = "level-12-play.png", .dialogs = {"mHUDMenu"}, .level = 12},
              {.file = "level-17-play.png", .dialogs = {"mHUDMenu"}, .level = 17},
              {.file = "level-22-play.png", .dialogs = {"mHUDMenu"}, .level = 22},
              {.file = "fight.png", .dialogs = {"mHUDMenu"}, .level = 22, .fight = kGolem},
              {.file = "level-29-play.png", .dialogs = {"mHUDMenu"}, .level = 29}}},
        Case{"screenshot-tour",
             {{.file = "01-home.png", .dialogs = {"mMainMenu"}},
              {.file = "02-store.png", .dialogs = {"mStoreMenu"}},
              {.file = "03-store-weapons.png", .dialogs = {"mWeaponsMenu"}},
              {.file = "04-store-need-more.png",
               .dialogs = {"mNeedToBuyCoinsAndGemsDialog"},
               .after = {"StoreShortage"}},
              {.file = "05-store-invisibility.png", .dialogs = {"mVisiblePowerMenu"}},
              {.file = "06-store-gems-into-coins.png", .dialogs = {"mConvertGemsIntoCoinsMenu"}},
              {.file = "07-wheel-turning.png",
               .dialogs = {"spinMenu"},
               .after = {"TurnWheel"},
               .notYet = {"GiveAwardByAngle"}},
              {.file = "08-wheel-result.png", .dialogs = {"spinMenu"}, .after = {"GiveAwardByAngle"}},
              {.file = "09-choice-man.png",
               .dialogs = {"mProfileMenu"},
               .values = {{"GameConstants.currentPlayer", 0}}},
              {.file = "10-choice-woman.png",
               .dialogs = {"mProfileMenu"},
               .values = {{"GameConstants.currentPlayer", 1}}},
              {.file = "11-grid.png", .dialogs = {"mLevelSelectionMenu"}},
              {.file = "12-loading.png", .scene = "Loading"},
              {.file = "13-objectives.png", .dialogs = {"mObjectiveMenu"}, .level = 0},
              {.file = "14-fight-mummy.png", .dialogs = {"mHUDMenu"}, .level = 0, .fight = kMummy},
              {.file = "15-pause.png", .dialogs = {"mPauseMenu"}, .level = 0},
              {.file = "16-level-failed.png",
               .dialogs = {"mLevelFailMenu"},
               .level = 0,
               .after = {"ShowLevelFailedDialog"}},
              {.file = "17-merchant-store.png",
               .dialogs = {"mStoreMenu"},
               .level = 2,
               .after = {"ShowStoreDialog"}},
              {.file = "18-merchant-fuel.png", .dialogs = {"mFuelMenu"}, .level = 2},
              {.file = "19-merchant-health.png", .dialogs = {"mHealthMenu"}, .level = 2},
              {.file = "20-level-complete-rating.png",
               .dialogs = {"mLevelCompleteMenu", "mRateUsMenu"},
               .level = 2,
               .after = {"LevelRewardsCredited"}},
              {.file = "21-level-complete.png",
               .dialogs = {"mLevelCompleteMenu"},
               .absent = {"mRateUsMenu"},
               .level = 2},
              {.file = "22-fight-jackal.png", .dialogs = {"mHUDMenu"}, .level = 7, .fight = kJackal},
              {.file = "23-fight-golem.png", .dialogs = {"mHUDMenu"}, .level = 7, .fight = kGolem},
              {.file = "24-fight-witch.png", .dialogs = {"mHUDMenu"}, .level = 7, .fight = kWitch},
              {.file = "25-level-12.png", .dialogs = {"mHUDMenu"}, .level = 12, .fight = kWitch},
              {.file = "26-level-17.png", .dialogs = {"mHUDMenu"}, .level = 17, .fight = kJackal},
              {.file = "27-level-22.png", .dialogs = {"mHUDMenu"}, .level = 22, .fight = kMummy},
              {.file = "28-level-29.png", .dialogs = {"mHUDMenu"}, .level = 29, .fight = kMummy},
              {.file = "29-pause-settings.png", .dialogs = {"mPauseMenu"}, .level = 29},
              {.file = "30-controls.png", .dialogs = {"mPauseMenu"}, .level = 29},
              {.file = "31-home-settings.png", .dialogs = {"mMainMenu"}}}}),
    [](const testing::TestParamInfo<Case>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "readme-tour"
        // becomes "readme_tour". The results must also differ from each other.
        std::string name = info.param.scenario;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });
