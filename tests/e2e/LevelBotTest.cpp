// Every level file there is, played by the bot in the game's own scenes from the objectives dialog to
// the level-complete report, bare-handed with a fresh save: the man on even levels, the woman on odd
// ones. Each level completes within its torch, never fails, and leaves fuel to spare for a player
// slower than the bot.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "bot/LevelBot.h"
#include "e2e/LevelRoute.h"

namespace e2e {
namespace {

// The bot may burn at most this part of the level's torch: a person who plays it for the first time
// is slower, and needs the rest.
constexpr double kMostOfTheTorchTheBotMayUse = 0.75;

// Game seconds of play after which a run is cut off, far beyond any level's torch.
constexpr double kCutOff = 1200;

std::vector<int> levelsWithFiles() {
    std::vector<int> levels;
    for (int n = 0; n <= GameConstants::Total_Levels_In_Game; ++n)
        if (std::ifstream(LevelBuilder::levelPath(n))) levels.push_back(n);
    return levels;
}

class LevelBotPlays : public testing::TestWithParam<int> {};

TEST_P(LevelBotPlays, TheLevelCompletesWithinItsTorchWithFuelToSpare) {
    const int level = GetParam();
    const int explorer = level % 2;
    GameStage game(level, explorer);
    LevelBot bot(game.engine);
    while (game.engine.time().time() < kCutOff && bot.betweenFrames()) game.runner.step();

    const int fuel = GameConstants::playerTorchInEachLevel[static_cast<size_t>(level)];
    std::printf("%s\n", bot.summary().c_str());
    ASSERT_EQ(bot.outcome(), LevelBot::Outcome::Complete) << bot.failure();
    EXPECT_EQ(LevelStage::gameEvents("ShowLevelCompleteDialog"), 1);
    EXPECT_EQ(LevelStage::gameEvents("ShowLevelFailedDialog"), 0);
    EXPECT_EQ(LevelStage::gameEvents("PauseGame"), 0) << "the bot never pauses";
    EXPECT_GT(bot.healthLeft(), 0);
    EXPECT_GT(bot.fuelLeft(), 0);
    // Burnt while playing, pick-ups taken into account: the full torch, plus what they added, minus
    // what is left.
    const double played = bot.endedAt() - bot.startedAt();
    EXPECT_LE(played, fuel * kMostOfTheTorchTheBotMayUse)
        << "the bot took " << played << " s of a " << fuel << " s torch";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelBotPlays, testing::ValuesIn(levelsWithFiles()),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace e2e
