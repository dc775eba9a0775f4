// What a player sees, read from a scripted run's inspect steps in the game program: the objectives
// dialog with its three lines, then play with the map and the explorer running; the picture on the
// attack button following the weapon in hand; the level-complete figures counting up to what the
// level credits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/LevelRoute.h"
#include "state/GameConstants.h"
#include "store/CurrencyDisplay.h"

namespace e2e {
namespace {

using nlohmann::json;

// Plays a scenario written here, returning its trace.
ProgramRun play(const std::string& name, const json& scenario) {
    const std::string path =
        testing::TempDir() + "inspect_" + std::to_string(getpid()) + "_" + name + ".json";
    std::ofstream(path) << scenario.dump(1);
    return runScenarioAt(path);
}

std::vector<json> inspections(const ProgramRun& run) {
    std::vector<json> out;
    for (const json& e : run.events)
        if (e["kind"] == "inspect") out.push_back(e);
    return out;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The one widget of a list ("texts", "images", "buttons") whose path ends with `end`.
json widget(const json& view, const char* list, const std::string& end) {
    json found = nullptr;
    int matches = 0;
    for (const json& w : view["interface"][list])
        if (endsWith(w["object"].get<std::string>(), end)) found = w, ++matches;
    EXPECT_EQ(matches, 1) << list << " ending " << end;
    return found;
}

std::vector<std::string> dialogs(const json& view) {
    std::vector<std::string> fields;
    for (const json& d : view["interface"]["dialogs"]) fields.push_back(d["field"]);
    return fields;
}

TEST(WhatThePlayerSees, TheObjectivesThenPlayAsThePlayerSeesThem) {
    const int level = 1;
    const ProgramRun run =
        play("objectives", {{"level", level},
                            {"explorer", "female"},
                            {"timeLimit", 3.5},
                            {"strict", true},
                            {"steps",
                             {{{"at", 1.5}, {"do", "inspect"}},
                              {{"at", 1.6}, {"do", "press"}, {"operation", "HideObjectiveDialog"}},
                              {{"do", "drag"}, {"direction", {0, 1}}, {"rim", true}},
                              {{"at", 2.6}, {"do", "inspect"}}}}});
    ASSERT_EQ(run.status, 0);
    const std::vector<json> seen = inspections(run);
    ASSERT_EQ(seen.size(), 2u);

    // Reading the objectives: only their dialog is up, with the level's three lines, and play waits.
    const json& reading = seen[0];
    EXPECT_EQ(dialogs(reading), std::vector<std::string>{"mObjectiveMenu"});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(widget(reading, "texts", "ObjectiveMenu/Objective" + std::to_string(i + 1))["text"],
                  GameConstants::Objective_Texts[level][static_cast<size_t>(i)]);
    bool closeOffered = false;
    for (const json& b : reading["interface"]["buttons"])
        if (b["operation"] == "HideObjectiveDialog" && b["interactable"] == true && b["covered"] == false)
            closeOffered = true;
    EXPECT_TRUE(closeOffered);
    const json& explorer = reading["world"]["explorer"];
    EXPECT_EQ(explorer["fuel"], GameConstants::playerTorchInEachLevel[level]);
    EXPECT_EQ(explorer["health"], GameConstants::playerHealthInEachLevel[level]);
    EXPECT_EQ(explorer["clip"].get<std::string>().find("Run"), std::string::npos) << explorer["clip"];
    ASSERT_FALSE(reading["world"]["enemies"].empty());
    EXPECT_FALSE(reading["world"]["lights"].empty());

    // In play: the in-play panel and, on the first levels, the map; the explorer runs.
    const json& playing = seen[1];
    EXPECT_EQ(dialogs(playing), (std::vector<std::string>{"mHUDMenu", "mMap"}));
    EXPECT_NE(playing["world"]["explorer"]["clip"].get<std::string>().find("Run"), std::string::npos)
        << playing["world"]["explorer"]["clip"];
    EXPECT_GT(playing["world"]["explorer"]["position"][2].get<double>(),
              reading["world"]["explorer"]["position"][2].get<double>());
    // The trace saw the same: the map shown and the explorer's clip changing, after the close.
    double closedAt = -1, mapShownAt = -1, runClipAt = -1;
    for (const json& e : run.events) {
        if (e["kind"] == "game" && e["event"] == "HideObjectiveDialog") closedAt = e["t"];
        if (e["kind"] == "map" && e["shown"] == true) mapShownAt = e["t"];
        if (e["kind"] == "clip" && e["object"] == "Player" &&
            e["clip"].get<std::string>().find("Run") != std::string::npos && runClipAt < 0)
            runClipAt = e["t"];
    }
    EXPECT_GT(closedAt, 1.5);
    EXPECT_GE(mapShownAt, closedAt);
    EXPECT_GE(runClipAt, closedAt);
}

TEST(WhatThePlayerSees, TheAttackButtonShowsTheWeaponInHand) {
    // Weapons 0 and 2 owned: the next-weapon button steps bare hands, sword, hammer, bare hands.
    json steps = {{{"at", 1.5}, {"do", "press"}, {"operation", "HideObjectiveDialog"}}, {{"do", "inspect"}}};
    for (int press = 0; press < 3; ++press) {
        steps.push_back({{"do", "wait"}, {"seconds", 1.0}});
        steps.push_back({{"do", "press"}, {"operation", "ShowNextWeapon"}});
        steps.push_back({{"do", "wait"}, {"seconds", 0.1}});
        steps.push_back({{"do", "inspect"}});
    }
    const ProgramRun run = play("weapons", {{"level", 4},
                                            {"preferences", {{"Weapon0", 1}, {"Weapon2", 1}}},
                                            {"timeLimit", 6},
                                            {"strict", true},
                                            {"steps", steps}});
    ASSERT_EQ(run.status, 0);
    const std::vector<json> seen = inspections(run);
    ASSERT_EQ(seen.size(), 4u);
    const char* pictures[] = {"fist", "sword", "hammer", "fist"};
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(widget(seen[i], "images", "AttackBtn/HitBtn")["sprite"], pictures[i])
            << "after " << i << " presses";
}

TEST(WhatThePlayerSees, TheLevelCompleteFiguresCountUpToWhatTheLevelCredits) {
    // The recorded win of level 0, looked at every tenth of a second once the chest has opened.
    std::ifstream in(kSourceDir + "/content/scenarios/level-00.json");
    json scenario = json::parse(in);
    // Two seconds longer than the recording, so that the count-up has ended by the last look.
    const double limit = scenario["timeLimit"].get<double>() + 2;
    scenario["timeLimit"] = limit;
    json& steps = scenario["steps"];
    for (double t = limit - 8; t < limit - 0.05; t += 0.1) steps.push_back({{"at", t}, {"do", "inspect"}});
    // In time order, as a scenario's steps must be (the route's own all carry their time).
    std::stable_sort(steps.begin(), steps.end(), [](const json& a, const json& b) {
        return a["at"].get<double>() < b["at"].get<double>();
    });
    const ProgramRun run = play("complete", scenario);
    ASSERT_EQ(run.status, 0);
    const json* snapshot = run.last("snapshot");
    ASSERT_TRUE(snapshot);
    const json& credited = (*snapshot)["GameConstants"];
    const int coins = credited["collectCoinsInLevel"], gems = credited["collectGemsInLevel"];
    const int bonus = credited["totalEnemiesKilledInCurrentLevel"].get<int>() * 100;
    ASSERT_GT(coins, 0);

    struct Figure {
        const char* path;
        int final;
        std::vector<std::string> seen;
    };
    Figure figures[] = {{"LevelCompleteMenu/CoinsCollectFigure", coins, {}},
                        {"LevelCompleteMenu/GemsCollectFigure", gems, {}},
                        {"LevelCompleteMenu/BonusFigure", bonus, {}}};
    int withDialog = 0;
    for (const json& view : inspections(run)) {
        const std::vector<std::string> shown = dialogs(view);
        if (std::find(shown.begin(), shown.end(), "mLevelCompleteMenu") == shown.end()) continue;
        ++withDialog;
        for (Figure& f : figures) f.seen.push_back(widget(view, "texts", f.path)["text"]);
    }
    ASSERT_GT(withDialog, 8) << "the dialog is on screen for the last seconds of the run";
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.path);
        // The cursor blinks first, then the figure climbs in steps of 100 and ends on its exact value.
        EXPECT_NE(std::find(f.seen.begin(), f.seen.end(), "_"), f.seen.end());
        long last = -1;
        for (const std::string& text : f.seen) {
            if (text == "_" || text == " " || text.empty() || text == "0") continue;
            const long n = std::stol(text);
            EXPECT_TRUE(n == f.final || (n % 100 == 1 && n <= f.final)) << text;
            EXPECT_GE(n, last);
            last = n;
        }
        EXPECT_EQ(f.seen.back(), std::to_string(f.final));
    }
    // The totals in hand on the dialog show what was credited, grouped.
    const json& end = (*snapshot)["inspect"];
    EXPECT_EQ(widget(end, "texts", "LevelCompleteMenu/Totals/CoinsInHand")["text"],
              CurrencyDisplay::formatN0(credited["currentCoinsInHand"].get<int>()));
}

}  // namespace
}  // namespace e2e
