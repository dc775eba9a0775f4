// Level 2, the hall of coffins, played through on the engine with the joystick and the attack button
// only: the way straight to the sanctum, a first visit that looks into every room, both with and
// without the spare torches, and the level's scenario.
#include <gtest/gtest.h>

#include "e2e/LevelRoute.h"

namespace e2e {
namespace {

constexpr int kIndex = 2;
const char* kLevel = "content/levels/level-02.json";
const char* kScenario = "content/scenarios/level-02.json";
const int kFuel = GameConstants::playerTorchInEachLevel[kIndex];

// Straight on: the hall's mummy and the west sleeper, through the crypt (its torch) and past the
// warden's coffin, up the stair (its torch) and along the upper passage to the sanctum.
void straightOn(LevelRoute& r) {
    r.runThrough({{0, -4}, {0, 6}}, "the hall corridor") && r.defeat("Mummy") &&
        r.runThrough({{-8, 13.5}, {-9, 13.5}}, "the west coffin") && r.defeat("Sleeper-West") &&
        r.runThrough({{-11, 20.5}, {-22, 20.5}, {-24.5, 24}, {-26, 28.5}}, "the crypt") &&
        r.defeat("Crypt-Warden") &&
        r.runThrough({{-26, 36}, {-26, 46}, {-7, 46}, {-2, 46.5}}, "up the stair to the sanctum") &&
        r.waitForChest() && r.collect({"Coin", "Gem"}, {0, 48.5}, 5, "the chest's coins and gems");
}

// A first visit: the merchant's room (its potion, not the merchant), the hall's mummy, the treasury
// and its keeper, the sleeper that wakes on the way back, the crypt with everything in it, the stair,
// the sanctum's guardian, then the chest.
void firstVisit(LevelRoute& r) {
    r.runThrough({{-2, -9.5}, {-10, -9.5}, {-13, -12}, {-16, -13}}, "the merchant's room and its potion") &&
        r.runThrough({{-12, -12}, {-8, -9.5}, {0, -6}, {0, 6}}, "back and up to the hall") &&
        r.defeat("Mummy") && r.runThrough({{8, 19}, {13, 20.5}, {21, 20.5}}, "east into the treasury") &&
        r.defeat("Treasurer") &&
        r.runThrough({{22, 24}, {28, 24}, {28, 14}, {22, 14}, {21, 20.5}, {12.5, 20.5}},
                     "round the treasury") &&
        r.defeat("Sleeper-East") &&
        r.runThrough({{0, 19}, {-11, 20.5}, {-22, 20.5}}, "across the hall to the crypt") &&
        r.runThrough({{-22, 14}, {-30, 14.5}, {-30, 20}, {-30, 26}, {-24.5, 25}, {-26, 28.5}},
                     "round the crypt") &&
        r.defeat("Crypt-Warden") &&
        r.runThrough({{-26, 36}, {-26, 46}, {-7, 46}, {-4, 44}}, "up the stair to the sanctum") &&
        r.defeat("Guardian") && r.waitForChest() &&
        r.collect({"Coin", "Gem"}, {0, 48.5}, 6, "the chest's coins and gems");
}

TEST(Level02, TheWayStraightOnWinsWithinTheTorchWithEitherExplorer) {
    for (int explorer : {0, 1}) {
        SCOPED_TRACE(explorer);
        const RouteOutcome o = playLevel(kLevel, kIndex, explorer, false, straightOn);
        ASSERT_TRUE(o.complete) << o.failure;
        std::printf("%s\n", figures("level 2, straight on", o, kFuel).c_str());
        EXPECT_LT(o.completeAt, kFuel * 0.6);
        EXPECT_GT(o.healthLeft, 0);
    }
}

TEST(Level02, AFirstVisitToEveryRoomWinsOnTheTorchAlone) {
    const RouteOutcome withTorches = playLevel(kLevel, kIndex, 0, false, firstVisit);
    ASSERT_TRUE(withTorches.complete) << withTorches.failure;
    std::printf("%s\n", figures("level 2, first visit", withTorches, kFuel).c_str());
    // The tightest of the three: the torch alone carries a thorough first visit, with little to spare.
    const RouteOutcome torchAlone = playLevel(kLevel, kIndex, 0, true, firstVisit);
    ASSERT_TRUE(torchAlone.complete) << torchAlone.failure;
    std::printf("%s\n", figures("level 2, first visit, torch alone", torchAlone, kFuel).c_str());
    EXPECT_EQ(torchAlone.torchesTaken, 0);
    EXPECT_LT(torchAlone.completeAt, kFuel);
}

// The scenario is the straight route with the male explorer, recorded in the game's own scenes (the
// objectives dialog is closed first) and played here by the game program.
TEST(Level02, TheScenarioWinsTheLevelInTheGameProgram) {
    if (recordingRoutes()) {
        const RouteOutcome o = playInTheGame(kIndex, 0, straightOn);
        ASSERT_TRUE(o.complete) << o.failure;
        writeScenario(
            kScenario,
            "Level 2, the hall of coffins, with the male explorer: beat the hall's mummy, wake the "
            "sleeper in the west coffin and beat it, cross the crypt over its spare torch, beat the "
            "warden that breaks out at the foot of the stair, climb to the sanctum, where the chest "
            "has opened, and sweep up its coins and gems.",
            kIndex, "male", o);
    }
    expectTheScenarioWins(runScenario(kScenario), kIndex);
}

}  // namespace
}  // namespace e2e
