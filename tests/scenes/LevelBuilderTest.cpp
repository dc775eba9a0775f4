// Level templates: built outside the scene with the explorers as children 0 and 1; a copy at the origin
// builds the navigation grid before its enemies start, keeps coffin enemies inside until released, and
// points every reference at its own objects; the grid leaves with the level.
#include <gtest/gtest.h>

#include "actors/Chest.h"
#include "actors/EnemyAI.h"
#include "actors/PlayerController.h"
#include "actors/StoneCoffin.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "scenes/LevelBuilder.h"
#include "scenes/Meshes.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"

using namespace platform;

namespace {

const std::string kTestLevel = std::string(TT_SOURCE_DIR) + "/content/levels/level-test.json";

struct Built {
    Engine engine;
    Object* level = nullptr;
    Built() {
        Log::setQuiet(true);
        GameConstants::restoreStartValues();
        LevelProblem problem;
        level = LevelBuilder::load(engine, kTestLevel, &problem);
        EXPECT_TRUE(level) << problem.message();
    }
    ~Built() { GameConstants::restoreStartValues(); }
};

TEST(LevelBuilder, TheTemplateHoldsBothExplorersOutsideTheScene) {
    Built b;
    ASSERT_TRUE(b.level);
    Object& t = *b.level;
    EXPECT_TRUE(t.isTemplate());
    for (size_t i : {LevelBuilder::kMale, LevelBuilder::kFemale}) {
        ASSERT_NE(t.child(i), nullptr);
        EXPECT_EQ(t.child(i)->name(), "Player");
        EXPECT_TRUE(t.child(i)->compareTag(tags::Player));
        EXPECT_NE(t.child(i)->getComponent<PlayerController>(), nullptr);
    }
    EXPECT_TRUE(t.child(LevelBuilder::kMale)->activeSelf());
    EXPECT_FALSE(t.child(LevelBuilder::kFemale)->activeSelf());
    EXPECT_EQ(t.child(LevelBuilder::kChest)->name(), "Chest");
    // Nothing of it is seen until it is copied, and nothing ran.
    EXPECT_EQ(b.engine.find("Player"), nullptr);
    EXPECT_EQ(b.engine.findTagged(tags::Enemy), nullptr);
    EXPECT_FALSE(b.engine.navigation().hasGrid());
    EXPECT_GT(Meshes::countIn(t), 80u);
}

TEST(LevelBuilder, ACopyBuildsTheGridAndPointsAtItsOwnObjects) {
    Built b;
    ASSERT_TRUE(b.level);
    // As the gameplay scene does: the chosen explorer on the template, then a copy at the origin.
    b.level->child(LevelBuilder::kMale)->setActive(false);
    b.level->child(LevelBuilder::kFemale)->setActive(true);
    Object& level = b.engine.instantiate(*b.level, Vec3(0), identityRotation());

    EXPECT_TRUE(b.engine.navigation().hasGrid());
    EXPECT_EQ(b.engine.physics().groundHeight(), 0.f);
    Object* player = b.engine.find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player, level.child(LevelBuilder::kFemale));
    EXPECT_EQ(player->position(), Vec3(0, 0, -5));

    // The enemies that are out: the patrolling mummy and the witch named Hag; the jackal is in its coffin.
    auto enemies = b.engine.findAllTagged(tags::Enemy);
    ASSERT_EQ(enemies.size(), 2u);
    Object* hag = b.engine.find("Hag");
    ASSERT_NE(hag, nullptr);
    EXPECT_EQ(hag->getComponent<EnemyAI>()->enemyType, 1);
    EXPECT_NE(hag->getComponent<EnemyAI>()->mGreenBallPosition.get(), nullptr);
    EXPECT_FALSE(
        hag->getComponent<EnemyAI>()->mGreenBallTrf->activeInHierarchy());  // the shared ball template

    Object* mummy = b.engine.find("Mummy");
    ASSERT_NE(mummy, nullptr);
    const EnemyAI& ai = *mummy->getComponent<EnemyAI>();
    EXPECT_EQ(ai.enemyHealth, 20);
    EXPECT_EQ(ai.coinsHold, 1);
    ASSERT_EQ(ai.patrolWayPoints.size(), 2u);
    EXPECT_EQ(ai.patrolWayPoints[0].get(), b.engine.find("Mummy-North"));
    EXPECT_EQ(ai.patrolWayPoints[1]->position(), Vec3(0, 0, 1));
    EXPECT_TRUE(ai.coin->isTemplate());

    Object* coffin = b.engine.findTagged(tags::Coffin);
    ASSERT_NE(coffin, nullptr);
    const StoneCoffin& stone = *coffin->getComponent<StoneCoffin>();
    EXPECT_TRUE(stone.isStandingCoffin);
    ASSERT_EQ(stone.mEnemies.size(), 1u);
    Object* jackal = stone.mEnemies[0].get();
    ASSERT_NE(jackal, nullptr);
    EXPECT_FALSE(jackal->isTemplate());
    EXPECT_FALSE(jackal->activeSelf());
    EXPECT_EQ(jackal->getComponent<EnemyAI>()->enemyType, 2);
    EXPECT_TRUE(jackal->getComponent<EnemyAI>()->patrolWayPoints.empty());

    const Chest& chest = *b.engine.findTagged(tags::Chest)->getComponent<Chest>();
    EXPECT_EQ(chest.coinsHold, 5);
    EXPECT_EQ(chest.gemsHold, 2);
    EXPECT_FALSE(chest.isExtraItemsExist);
    EXPECT_NE(b.engine.find("Potion-050"), nullptr);
    EXPECT_TRUE(b.engine.find("TorchPickUp-025")->compareTag(tags::TorchPickUp));
    EXPECT_TRUE(b.engine.find("BerserkerDoll-015")->compareTag(tags::BerserkerDoll));
    EXPECT_TRUE(b.engine.find("Merchant")->compareTag(tags::Merchant));

    // The walls are in the grid: the agents walk round the pillars.
    Vec3 onFloor;
    ASSERT_TRUE(b.engine.navigation().snap(Vec3(4.5f, 0, -1.5f), onFloor));
    EXPECT_GT(glm::length(onFloor - Vec3(4.5f, 0, -1.5f)), 0.4f);

    b.engine.destroy(level);
    EXPECT_FALSE(b.engine.navigation().hasGrid());
}

TEST(LevelBuilder, LevelPathsFollowTheLevelIndex) {
    EXPECT_NE(LevelBuilder::levelPath(7).find("/levels/level-07.json"), std::string::npos);
}

}  // namespace
