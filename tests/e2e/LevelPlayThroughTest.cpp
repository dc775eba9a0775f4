// The test chamber played end to end on the engine: the scenario of content/scenarios/level-test.json
// runs to the mummy, kills it with combos, waits for the chest, sweeps its coins and gems and sees the
// level reported complete once; a fatal blow and an empty torch each end in the failed dialog.
#include <gtest/gtest.h>

#include "actors/EnemyAI.h"
#include "e2e/LevelStage.h"

namespace e2e {
namespace {

const char* kLevel = "content/levels/level-test.json";

TEST(LevelPlayThrough, TheScenarioKillsTheMummyOpensTheChestAndCompletesTheLevelOnce) {
    LevelStage stage(kLevel, 0, 0);
    ASSERT_TRUE(stage.level);
    stage.play("content/scenarios/level-test.json");

    EXPECT_EQ(LevelStage::count("enemy", "stage", "died"), 1) << "the mummy falls";
    EXPECT_EQ(GameConstants::totalEnemiesKilledInCurrentLevel, 1);
    EXPECT_EQ(LevelStage::gameEvents("ChestOpening"), 1);
    EXPECT_GE(GameConstants::collectCoinsInLevel, 500);
    EXPECT_GE(GameConstants::collectGemsInLevel, 2);
    // Every coin and gem is picked up, the mummy's coin last, after completion: reported once all the same.
    EXPECT_EQ(LevelStage::gameEvents("pickup"), 8);
    EXPECT_EQ(LevelStage::gameEvents("ShowLevelCompleteDialog"), 1);
    EXPECT_EQ(LevelStage::gameEvents("LevelRewardsCredited"), 1);
    EXPECT_EQ(LevelStage::gameEvents("ShowLevelFailedDialog"), 0);
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Success);
    // In that order: the kill, the chest, the pick-ups, the completion.
    const double died = LevelStage::firstTime("enemy", "stage", "died");
    const double opened = LevelStage::firstTime("game", "event", "ChestOpening");
    const double complete = LevelStage::firstTime("game", "event", "ShowLevelCompleteDialog");
    EXPECT_LT(died, opened);
    EXPECT_LT(opened, complete);
    ASSERT_NE(stage.player(), nullptr);
    EXPECT_GT(stage.player()->mPlayerHealth, 0);
}

TEST(LevelPlayThrough, AFatalBlowEndsInTheFailedDialog) {
    LevelStage stage(kLevel, 0, 1);
    ASSERT_TRUE(stage.level);
    // The mummy comes for the explorer and hits harder than the level's full health.
    EnemyAI& mummy = *stage.engine.find("Mummy")->getComponent<EnemyAI>();
    mummy.mHittingPower = 1000;
    mummy.isAlwaysTracking = true;
    stage.startPlay();
    stage.run(15);
    EXPECT_TRUE(stage.player()->isDeath);
    EXPECT_EQ(LevelStage::gameEvents("ShowLevelFailedDialog"), 1);
    EXPECT_EQ(LevelStage::gameEvents("ShowLevelCompleteDialog"), 0);
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Failed);
}

TEST(LevelPlayThrough, AnEmptyTorchEndsInTheFailedDialog) {
    LevelStage stage(kLevel, 0, 0);
    ASSERT_TRUE(stage.level);
    stage.startPlay();
    stage.run(0.5);
    stage.player()->setPlayerTorchFuel(3);
    stage.run(4);
    EXPECT_TRUE(stage.player()->isDeath);
    EXPECT_EQ(stage.player()->mPlayerTorchFuel, 0);
    EXPECT_EQ(LevelStage::gameEvents("ShowLevelFailedDialog"), 1);
}

}  // namespace
}  // namespace e2e
