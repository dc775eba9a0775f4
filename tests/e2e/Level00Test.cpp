// Level 0, the antechamber, played through on the engine with the joystick and the attack button only:
// the way straight in, a first visit that looks into every corner, both with and without the spare
// torch, and the level's scenario.
#include <gtest/gtest.h>

#include "e2e/LevelRoute.h"

namespace e2e {
namespace {

constexpr int kIndex = 0;
const char* kLevel = "content/levels/level-00.json";
const char* kScenario = "content/scenarios/level-00.json";
const int kFuel = GameConstants::playerTorchInEachLevel[kIndex];

// Straight in: the corridor's two coins, the mummy in front of the chest, the spare torch in the east
// niche while the body fades, then the chest's coins.
void straightIn(LevelRoute& r) {
    r.runThrough({{0, -9}, {0, -6.5}, {0, -1}}, "the corridor and its coins") && r.defeat("Mummy") &&
        r.runThrough({{7, 3}, {9.5, 3}}, "the spare torch in the east niche") &&
        r.runThrough({{3, 4.5}}, "back to the chest") && r.waitForChest() &&
        r.collect({"Coin"}, {0, 7.5}, 5, "the chest's coins");
}

// A first visit: the west niche first, its mummy and its potion, then the east niche and its torch,
// then the mummy in front of the chest, then the coins.
void firstVisit(LevelRoute& r) {
    r.runThrough({{0, -9}, {0, -6.5}, {0, -1}, {-6, 2}, {-8.5, 5}}, "into the west niche") &&
        r.defeat("Mummy-Niche") && r.runThrough({{-11, 3}}, "the potion") &&
        r.runThrough({{-7, 4.5}, {-2, 8}, {7, 3}, {9.5, 3}}, "across to the east niche") &&
        r.defeat("Mummy") && r.waitForChest() && r.collect({"Coin"}, {0, 7.5}, 6, "the chest's coins");
}

TEST(Level00, TheWayStraightInWinsWellWithinTheTorchWithEitherExplorer) {
    for (int explorer : {0, 1}) {
        SCOPED_TRACE(explorer);
        const RouteOutcome o = playLevel(kLevel, kIndex, explorer, false, straightIn);
        ASSERT_TRUE(o.complete) << o.failure;
        std::printf("%s\n", figures("level 0, straight in", o, kFuel).c_str());
        EXPECT_LT(o.completeAt, kFuel / 2.0) << "a teaching level: half the torch is plenty";
        EXPECT_GT(o.healthLeft, 0);
    }
}

TEST(Level00, AFirstVisitToEveryCornerWinsOnTheTorchAlone) {
    const RouteOutcome withTorches = playLevel(kLevel, kIndex, 0, false, firstVisit);
    ASSERT_TRUE(withTorches.complete) << withTorches.failure;
    std::printf("%s\n", figures("level 0, first visit", withTorches, kFuel).c_str());
    const RouteOutcome torchAlone = playLevel(kLevel, kIndex, 0, true, firstVisit);
    ASSERT_TRUE(torchAlone.complete) << torchAlone.failure;
    std::printf("%s\n", figures("level 0, first visit, torch alone", torchAlone, kFuel).c_str());
    EXPECT_EQ(torchAlone.torchesTaken, 0);
    EXPECT_LT(torchAlone.completeAt, kFuel);
}

// The scenario is the straight route with the male explorer, recorded in the game's own scenes (the
// objectives dialog is closed first) and played here by the game program.
TEST(Level00, TheScenarioWinsTheLevelInTheGameProgram) {
    if (recordingRoutes()) {
        const RouteOutcome o = playInTheGame(kIndex, 0, straightIn);
        ASSERT_TRUE(o.complete) << o.failure;
        writeScenario(kScenario,
                      "Level 0, the antechamber, with the male explorer: up the corridor over its two coins, "
                      "beat the mummy in front of the chest with combos, fetch the spare torch from the east "
                      "niche while the body fades, wait for the chest and sweep up its coins.",
                      kIndex, "male", o);
    }
    expectTheScenarioWins(runScenario(kScenario), kIndex);
}

}  // namespace
}  // namespace e2e
