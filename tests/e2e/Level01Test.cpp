// Level 1, the embalmers' gallery, played through on the engine with the joystick and the attack button
// only: the way straight to the chest, a first visit that looks into every room, both with and
// without the spare torches, and the level's scenario.
#include <gtest/gtest.h>

#include "e2e/LevelRoute.h"

namespace e2e {
namespace {

constexpr int kIndex = 1;
const char* kLevel = "content/levels/level-01.json";
const char* kScenario = "content/scenarios/level-01.json";
const int kFuel = GameConstants::playerTorchInEachLevel[kIndex];

// Straight on: the gallery's mummy, east to the embalming room and its coffin, north and back west
// along the upper passage to the chest room, where the chest has opened meanwhile.
void straightOn(LevelRoute& r) {
    r.runThrough({{0, -10}, {0, -1}}, "the south corridor") && r.defeat("Mummy") &&
        r.runThrough({{7.5, 4}, {10, 7.5}, {19, 7.5}}, "the east corridor") &&
        r.runThrough({{19.5, 1.5}, {22.5, 1.5}, {26, 3}}, "the coins and the coffin") &&
        r.defeat("Embalmer") &&
        r.runThrough({{24, 12}, {22.5, 14}, {22.5, 26}, {6, 26}, {2, 26}},
                     "up and along the upper passage") &&
        r.waitForChest() && r.collect({"Coin"}, {0, 29.5}, 5, "the chest's coins");
}

// A first visit: the gallery's mummy, the coffin in the west alcove and its mummy, a look along the
// gallery's north wall, the embalming room with everything in it, the upper passage, the keeper in the
// chest room, then the chest.
void firstVisit(LevelRoute& r) {
    r.runThrough({{0, -10}, {0, -1}}, "the south corridor") && r.defeat("Mummy") &&
        r.runThrough({{-8.5, 4}, {-11, 5}}, "the west alcove") && r.defeat("Mummy-Alcove") &&
        r.runThrough({{-12, 7}, {-8, 10.5}, {8, 10.5}, {10, 7.5}, {19, 7.5}},
                     "the gallery's north wall, then east") &&
        r.runThrough({{19.5, 1.5}, {22.5, 1.5}, {26, 3}}, "the coins and the coffin") &&
        r.defeat("Embalmer") &&
        r.runThrough({{26.5, 12.5}, {24, 12}, {22.5, 14}, {22.5, 26}, {6, 26}, {0, 25}},
                     "the upper passage") &&
        r.defeat("Keeper") && r.waitForChest() && r.collect({"Coin"}, {0, 29.5}, 6, "the chest's coins");
}

TEST(Level01, TheWayStraightOnWinsWellWithinTheTorchWithEitherExplorer) {
    for (int explorer : {0, 1}) {
        SCOPED_TRACE(explorer);
        const RouteOutcome o = playLevel(kLevel, kIndex, explorer, false, straightOn);
        ASSERT_TRUE(o.complete) << o.failure;
        std::printf("%s\n", figures("level 1, straight on", o, kFuel).c_str());
        EXPECT_LT(o.completeAt, kFuel * 0.6);
        EXPECT_GT(o.healthLeft, 0);
    }
}

TEST(Level01, AFirstVisitToEveryRoomWinsOnTheTorchAlone) {
    const RouteOutcome withTorches = playLevel(kLevel, kIndex, 0, false, firstVisit);
    ASSERT_TRUE(withTorches.complete) << withTorches.failure;
    std::printf("%s\n", figures("level 1, first visit", withTorches, kFuel).c_str());
    const RouteOutcome torchAlone = playLevel(kLevel, kIndex, 0, true, firstVisit);
    ASSERT_TRUE(torchAlone.complete) << torchAlone.failure;
    std::printf("%s\n", figures("level 1, first visit, torch alone", torchAlone, kFuel).c_str());
    EXPECT_EQ(torchAlone.torchesTaken, 0);
    EXPECT_LT(torchAlone.completeAt, kFuel);
}

// The scenario is the straight route with the male explorer, recorded in the game's own scenes (the
// objectives dialog is closed first) and played here by the game program.
TEST(Level01, TheScenarioWinsTheLevelInTheGameProgram) {
    if (recordingRoutes()) {
        const RouteOutcome o = playInTheGame(kIndex, 0, straightOn);
        ASSERT_TRUE(o.complete) << o.failure;
        writeScenario(
            kScenario,
            "Level 1, the embalmers' gallery, with the male explorer: beat the gallery's mummy, run "
            "east to the embalming room, pick up its coins, open the upright coffin and beat the "
            "embalmer, take the spare torch, climb north and follow the upper passage west to the "
            "chest room, where the chest has opened, and sweep up its coins.",
            kIndex, "male", o);
    }
    expectTheScenarioWins(runScenario(kScenario), kIndex);
}

}  // namespace
}  // namespace e2e
