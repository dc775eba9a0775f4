// A level in the game's own scenes stands still while its objectives are read: the play state is
// paused, the torch keeps its fuel and the enemies keep their places, however long the reading takes;
// closing the objectives starts play.
#include <gtest/gtest.h>

#include <vector>

#include "e2e/LevelRoute.h"
#include "platform/core/ObjectAccess.h"
#include "state/GameTags.h"

namespace e2e {
namespace {

std::vector<Vec3> enemyPlaces(Engine& engine) {
    std::vector<Vec3> places;
    for (Object* enemy : engine.findAllTagged(tags::Enemy)) places.push_back(enemy->position());
    return places;
}

TEST(LevelObjectives, TheLevelStandsStillWhileTheyAreReadAndPlayStartsWhenTheyClose) {
    struct Case {
        int level, explorer;
    };
    for (const Case c : {Case{0, 0}, Case{0, 1}, Case{4, 0}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", explorer " << c.explorer);
        GameStage game(c.level, c.explorer);
        HUD* hud = nullptr;
        for (int i = 0; i < 1000 && !(hud && shown(hud->mObjectiveMenu)); ++i) {
            game.runner.step();
            Object* root = game.engine.findTagged(tags::HUD);
            hud = root ? root->getComponent<HUD>() : nullptr;
        }
        ASSERT_TRUE(hud && shown(hud->mObjectiveMenu));
        const PlayerController& player = *game.engine.find("Player")->getComponent<PlayerController>();
        const int fullFuel = GameConstants::playerTorchInEachLevel[static_cast<size_t>(c.level)];
        const std::vector<Vec3> before = enemyPlaces(game.engine);
        ASSERT_FALSE(before.empty());

        game.runner.runUntil(game.engine.time().time() + 20);
        EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Paused);
        EXPECT_EQ(player.mPlayerTorchFuel, fullFuel);
        EXPECT_EQ(enemyPlaces(game.engine), before);

        ASSERT_TRUE(game.engine.ui().press("HideObjectiveDialog"));
        game.runner.runUntil(game.engine.time().time() + 3);
        EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Play);
        EXPECT_LT(player.mPlayerTorchFuel, fullFuel);
        EXPECT_NE(enemyPlaces(game.engine), before) << "the patrols walk on";
    }
}

}  // namespace
}  // namespace e2e
