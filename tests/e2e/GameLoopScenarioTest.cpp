// The game as a player meets it, played by the game program from the start-up scene: the first win of
// level 0 through the home scene, and a whole loop of home, level, store and fortune wheel.
#include <gtest/gtest.h>

#include <cmath>

#include "e2e/FirstLevelRoutes.h"

namespace e2e {
namespace {

using nlohmann::ordered_json;

const char* kFirstWin = "content/scenarios/first-win.json";
const char* kGameLoop = "content/scenarios/game-loop.json";

// The frames the home scene's way into level 0 takes longer than the start-up scene "LevelStart" that
// the routes are recorded in: Play, the explorer, the grid, the run-off and the loading screen. With
// the man the level's scene is active at frame 482, with the woman (one press more) at frame 530; in
// "LevelStart" at frame 3.
constexpr int kLevelFrameFromLevelStart = 3;
constexpr int kLevelFrameForTheMan = 482;
constexpr int kLevelFrameForTheWoman = 530;

ordered_json press(double at, const char* operation, const char* note, const char* button = nullptr) {
    ordered_json step;
    step["at"] = at;
    step["do"] = "press";
    step["operation"] = operation;
    if (button) step["button"] = button;
    step["note"] = note;
    return step;
}

// The game time, on the half second, a little after the level-complete dialog has credited the
// rewards (the dialog comes two seconds after the report).
double afterTheRewards(const RouteOutcome& o, int laterFrames) {
    return std::ceil((o.completeAt + laterFrames * kFrame + 2.5) * 2) / 2;
}

void recordFirstWin() {
    const RouteOutcome o = playInTheGame(0, 0, level0StraightIn);
    ASSERT_TRUE(o.complete) << o.failure;
    const int later = kLevelFrameForTheMan - kLevelFrameFromLevelStart;
    const double home = afterTheRewards(o, later);
    ordered_json head;
    head["description"] =
        "A fresh game from the start-up scene to the first win: Play, the man chosen, level 0 from the "
        "grid, through the loading screen; the objectives closed, the straight route of level 0 (the one "
        "of level-00.json, later by the time the home scene takes), the level-complete dialog with its "
        "rewards saved and level 1 unlocked, then Home back through the loading screen.";
    head["scene"] = "PlugIn";
    head["timeLimit"] = home + 2.5;
    head["seed"] = 5489;
    head["strict"] = true;
    writeScenarioThroughTheGame(
        kFirstWin, head,
        {press(2.0, "Play", "the choice opens on the man"),
         press(2.8, "PlayerSelected", "three strikes, then the grid"),
         press(4.5, "LoadLevel", "he runs off; 3.5 s later the loading screen, then level 0", "0")},
        later, o,
        {press(home, "Home", "the level-complete dialog's Home: the loading screen, then the home scene")});
}

void recordGameLoop() {
    const RouteOutcome o = playInTheGame(0, 1, level0StraightIn);
    ASSERT_TRUE(o.complete) << o.failure;
    const int later = kLevelFrameForTheWoman - kLevelFrameFromLevelStart;
    const double t = afterTheRewards(o, later);
    ordered_json head;
    head["description"] =
        "A whole loop from a fresh game with 5 gems (one more than a new game's 4, for the first weapon): "
        "the woman chosen, level 0 won on her straight route, Next back to the grid, back to the main "
        "menu, the first weapon bought in the store for 5 gems, one spin of the fortune wheel for 100 "
        "coins, then Play again and level 1, now unlocked, through the loading screen.";
    head["scene"] = "PlugIn";
    head["preferences"] = {{"GemsInHand", 5}};
    head["timeLimit"] = t + 22.5;
    head["seed"] = 5489;
    head["strict"] = true;
    writeScenarioThroughTheGame(
        kGameLoop, head,
        {press(2.0, "Play", "the choice opens on the man"),
         press(2.8, "SetProfile", "the switch shown while the man is chosen picks the woman"),
         press(3.6, "PlayerSelected", "three strikes, then the grid"),
         press(5.3, "LoadLevel", "she runs off; 3.5 s later the loading screen, then level 0", "0")},
        later, o,
        {press(t, "NextLevel", "the level-complete dialog's Next: the loading screen, then the grid"),
         press(t + 3.6, "BackFromLevelSelection", "the grid shows level 1 open; back to the explorers"),
         press(t + 4.4, "BackFromProfile", "back to the main menu"),
         press(t + 5.2, "ShowStoreDialog", "the store over the main menu"),
         press(t + 5.7, "ShowWeaponsDialog", "the weapons"),
         press(t + 6.4, "AddWeaponOnGems", "the first weapon for 5 gems", "0"),
         press(t + 6.9, "HideCurrentDialog", "back to the store"),
         press(t + 7.4, "HideStore", "back to the main menu"),
         press(t + 8.1, "ShowSpinMenu", "the wheel over the main menu"),
         press(t + 8.7, "TurnWheel", "100 coins; the wheel turns for 4 s"),
         press(t + 13.6, "HideCurrentDialog", "the wheel closes"),
         press(t + 14.2, "Play", "the choice opens on the man again"),
         press(t + 15.0, "SetProfile", "the woman"),
         press(t + 15.8, "PlayerSelected", "three strikes, then the grid"),
         press(t + 17.5, "LoadLevel", "level 1 is open: she runs off, then the loading screen", "1")});
}

std::vector<std::string> scenesOf(const ProgramRun& run) {
    std::vector<std::string> scenes;
    for (const nlohmann::json& e : run.events)
        if (ProgramRun::is(e, "kind", "scene_active")) scenes.push_back(e["scene"]);
    return scenes;
}

// What every win through the home scene shows: all steps carried out, the level complete once and
// never failed, the rewards credited once and saved with level 1 unlocked.
void expectAFirstWin(const ProgramRun& run, const nlohmann::json& snapshot) {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(snapshot["failedSteps"], 0);
    EXPECT_EQ(run.count("game", "event", "HideObjectiveDialog"), 1);
    EXPECT_EQ(run.count("game", "event", "ShowLevelCompleteDialog"), 1);
    EXPECT_EQ(run.count("game", "event", "ShowLevelFailedDialog"), 0);
    EXPECT_EQ(run.count("game", "event", "LevelRewardsCredited"), 1);
    for (const nlohmann::json& e : run.events)
        if (ProgramRun::is(e, "event", "LevelRewardsCredited")) {
            EXPECT_EQ(e["unlockedLevel"], 1);
        }
    EXPECT_EQ(snapshot["GameConstants"]["unlockedLevel"], 1);
}

TEST(GameLoopScenario, TheFirstWinFromTheStartUpSceneBackToTheHomeScene) {
    if (recordingRoutes()) recordFirstWin();
    const ProgramRun run = runScenario(kFirstWin);
    const nlohmann::json* snapshot = run.last("snapshot");
    ASSERT_TRUE(snapshot) << "no snapshot in the trace";
    expectAFirstWin(run, *snapshot);
    EXPECT_EQ(scenesOf(run), (std::vector<std::string>{"PlugIn", "MainMenu", "Loading", "Level_Size_Test",
                                                       "Loading", "MainMenu"}));
    EXPECT_EQ(run.count("game", "event", "Home"), 1);
    // The level's 600 coins and its one kill on the new game's 1000 coins and 4 gems.
    EXPECT_EQ((*snapshot)["preferences"],
              (nlohmann::json{{"CoinsInHand", 1700}, {"GemsInHand", 4}, {"unlockedLevel", 1}}));
}

TEST(GameLoopScenario, AWholeLoopOfLevelStoreAndWheelEndsInTheNextLevel) {
    if (recordingRoutes()) recordGameLoop();
    const ProgramRun run = runScenario(kGameLoop);
    const nlohmann::json* snapshot = run.last("snapshot");
    ASSERT_TRUE(snapshot) << "no snapshot in the trace";
    expectAFirstWin(run, *snapshot);
    // Next leads to the grid in the home scene; the second visit to the grid opens level 1, which only
    // an unlocked level does (a locked one answers with the click alone).
    EXPECT_EQ(scenesOf(run), (std::vector<std::string>{"PlugIn", "MainMenu", "Loading", "Level_Size_Test",
                                                       "Loading", "MainMenu", "Loading", "Level_Size_Test"}));
    EXPECT_EQ(run.count("game", "event", "NextLevel"), 1);
    EXPECT_EQ((*snapshot)["GameConstants"]["currentLevel"], 1);
    EXPECT_EQ((*snapshot)["player"]["explorer"], 1);
    // The store took the 5 gems for the first weapon; the wheel turned once for 100 coins and, with
    // the scenario's seed, stopped on a rewarded video that, watched to the end, gave them back.
    EXPECT_EQ(run.count("game", "event", "StorePurchase"), 1);
    EXPECT_EQ(run.count("game", "event", "TurnWheel"), 1);
    EXPECT_EQ(run.count("game", "event", "GiveAwardByAngle"), 1);
    EXPECT_EQ(run.count("game", "event", "WheelVideoReward"), 1);
    EXPECT_EQ((*snapshot)["GameConstants"]["unlockedWeapons"], (nlohmann::json{true, false, false}));
    EXPECT_EQ(
        (*snapshot)["preferences"],
        (nlohmann::json{{"CoinsInHand", 1700}, {"GemsInHand", 0}, {"Weapon0", 1}, {"unlockedLevel", 1}}));
}

}  // namespace
}  // namespace e2e
