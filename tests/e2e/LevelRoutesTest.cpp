// Levels 0, 1 and 2 played through on the engine with the joystick and the attack button only: the
// way straight to the chest, a first visit that looks into every room, both with and without the
// spare torches, and each level's scenario. What sets the levels apart is their row in
// e2e/FirstLevelRoutes.h.
#include <gtest/gtest.h>

#include <string>

#include "e2e/FirstLevelRoutes.h"

namespace e2e {
namespace {

class LevelRoutes : public testing::TestWithParam<FirstLevel> {
  protected:
    const FirstLevel& level = GetParam();
    const int fuel = GameConstants::playerTorchInEachLevel[static_cast<size_t>(level.index)];

    // How the figures name a route: "level 1, straight on".
    std::string name(const std::string& route) const {
        return "level " + std::to_string(level.index) + ", " + route;
    }
};

TEST_P(LevelRoutes, TheStraightRouteWinsWithinItsShareOfTheTorchWithEitherExplorer) {
    for (int explorer : {0, 1}) {
        SCOPED_TRACE(explorer);
        const RouteOutcome o = playLevel(level.levelFile, level.index, explorer, false, level.straight);
        ASSERT_TRUE(o.complete) << o.failure;
        std::printf("%s\n", figures(name(level.straightName).c_str(), o, fuel).c_str());
        EXPECT_LT(o.completeAt, fuel * level.straightShare)
            << "the straight route keeps within " << level.straightShare * 100 << " % of the torch";
        EXPECT_GT(o.healthLeft, 0);
    }
}

TEST_P(LevelRoutes, AFirstVisitToEveryRoomWinsOnTheTorchAlone) {
    const RouteOutcome withTorches = playLevel(level.levelFile, level.index, 0, false, level.firstVisit);
    ASSERT_TRUE(withTorches.complete) << withTorches.failure;
    std::printf("%s\n", figures(name("first visit").c_str(), withTorches, fuel).c_str());
    const RouteOutcome torchAlone = playLevel(level.levelFile, level.index, 0, true, level.firstVisit);
    ASSERT_TRUE(torchAlone.complete) << torchAlone.failure;
    std::printf("%s\n", figures(name("first visit, torch alone").c_str(), torchAlone, fuel).c_str());
    EXPECT_EQ(torchAlone.torchesTaken, 0);
    EXPECT_LT(torchAlone.completeAt, fuel);
}

// The scenario is the straight route with the male explorer, recorded in the game's own scenes (the
// objectives dialog is closed first) and played here by the game program.
TEST_P(LevelRoutes, TheScenarioWinsTheLevelInTheGameProgram) {
    if (recordingRoutes()) {
        const RouteOutcome o = playInTheGame(level.index, 0, level.straight);
        ASSERT_TRUE(o.complete) << o.failure;
        writeScenario(level.scenarioFile, level.scenarioDescription, level.index, "male", o);
    }
    expectTheScenarioWins(runScenario(level.scenarioFile), level.index);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRoutes, testing::ValuesIn(kFirstLevels),
                         [](const testing::TestParamInfo<FirstLevel>& info) {
                             return "Level" + std::to_string(info.param.index);
                         });

}  // namespace
}  // namespace e2e
