// The layouts of the game's levels, every level-NN.json there is: each file is where the game looks
// for it and within the format; every room with an enemy, the chest and every pick-up can be reached
// from the start by agents a little wider than the game's; and what lies in the level fits the
// objectives the player is shown (the enemy kinds named, coins, gems and treasure items as the last
// line says).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/nav/NavGrid.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelFile.h"
#include "state/GameConstants.h"

namespace {

using platform::NavBuildSettings;
using platform::NavGrid;
using platform::Vec3;

NavGrid gridOf(const LevelDescription& level, float agentRadius) {
    NavBuildSettings settings;
    settings.floorHeight = level.floorHeight;
    settings.cellSize = level.cellSize;
    settings.agentRadius = agentRadius;
    for (const LevelBox& f : level.floors)
        settings.floors.push_back(platform::NavFloor::fromCenterSize(f.center, f.size));
    for (const LevelBox& w : level.walls) settings.walls.push_back({w.center, w.size});
    NavGrid grid;
    std::string error;
    EXPECT_TRUE(grid.build(settings, error)) << error;
    return grid;
}

bool mentions(const char* text, const char* word) {
    return std::string(text).find(word) != std::string::npos;
}

class LevelLayouts : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        LevelProblem problem;
        auto read = LevelFile::read(LevelBuilder::levelPath(GetParam()), problem);
        ASSERT_TRUE(read) << problem.message();
        level = *read;
    }
    LevelDescription level;
};

TEST_P(LevelLayouts, EveryPlaceIsReachableFromTheStart) {
    // The game's agents have a radius of 0.4 m; the explorer reaches what such an agent reaches.
    const NavGrid grid = gridOf(level, 0.5f);
    const int start = grid.region(grid.cellAt(level.start.position));
    ASSERT_GE(start, 0) << "the start stands in a wall";
    auto reachable = [&](Vec3 p, const std::string& what) {
        EXPECT_EQ(grid.region(grid.cellAt(p)), start) << what << " at (" << p.x << ", " << p.z << ")";
    };
    reachable(level.chest.at.position, "the chest");
    for (const LevelWaypoint& w : level.waypoints) reachable(w.position, "waypoint " + w.name);
    for (const LevelEnemy& e : level.enemies) reachable(e.at.position, "enemy " + e.name);
    for (const LevelCoffin& c : level.coffins) reachable(c.at.position, "coffin " + c.name);
    for (const LevelPickUp& p : level.pickUps) reachable(p.position, "pick-up " + p.name);
    for (const LevelMerchant& m : level.merchants) reachable(m.at.position, "merchant " + m.name);
}

TEST_P(LevelLayouts, TheWaysToTheChestAndToEveryPatrolAreAboutTwoMetresWide) {
    // Walls grown by 0.9 m still leave a way: every passage on it is at least about 1.8 m wide.
    const NavGrid grid = gridOf(level, 0.9f);
    const int start = grid.region(grid.cellAt(level.start.position));
    ASSERT_GE(start, 0);
    EXPECT_EQ(grid.region(grid.cellAt(level.chest.at.position)), start) << "the chest";
    for (const LevelWaypoint& w : level.waypoints)
        EXPECT_EQ(grid.region(grid.cellAt(w.position)), start) << w.name;
}

TEST_P(LevelLayouts, WhatLiesInTheLevelFitsItsObjectives) {
    const auto& objectives = GameConstants::Objective_Texts[static_cast<size_t>(GetParam())];
    const char* enemies = objectives[1];
    const char* collect = objectives[2];

    // Only the kinds of enemy the player is told of: mummies, witches, and the creatures for the rest.
    for (const LevelEnemy& e : level.enemies) {
        const bool named = e.kind == EnemyKind::Mummy   ? mentions(enemies, "Mumm")
                           : e.kind == EnemyKind::Witch ? mentions(enemies, "Witch")
                                                        : mentions(enemies, "Creatures");
        EXPECT_TRUE(named) << e.name << " is not among \"" << enemies << "\"";
    }
    EXPECT_GE(static_cast<int>(level.enemies.size()),
              GameConstants::totalEnemiesKillInEachLevel[static_cast<size_t>(GetParam())])
        << "fewer enemies than the kill quota";

    // The chest holds what the last line names; gems appear nowhere unless it names them.
    EXPECT_EQ(level.chest.coins > 0, mentions(collect, "Coins")) << collect;
    EXPECT_EQ(level.chest.gems > 0, mentions(collect, "Gems")) << collect;
    int gems = level.chest.gems;
    for (const LevelEnemy& e : level.enemies) gems += e.gems;
    for (const LevelPickUp& p : level.pickUps) gems += p.tag == "Gem";
    EXPECT_EQ(gems > 0, mentions(collect, "Gems")) << collect;
    std::set<std::string> items(level.chest.extraItems.begin(), level.chest.extraItems.end());
    for (const char* item : {"Key", "Mask", "Scroll"})
        EXPECT_EQ(items.count(item) > 0, mentions(collect, item)) << item << " in \"" << collect << "\"";
    EXPECT_EQ(items.count("TreasureChest") > 0, mentions(collect, "Treasure Chest")) << collect;
}

TEST_P(LevelLayouts, CoinsSpilledByTheChestLandOnOpenFloor) {
    // The chest throws its coins and gems up to a metre away in x and z; they must not land in a wall.
    const NavGrid grid = gridOf(level, 0.3f);
    const Vec3 c = level.chest.at.position;
    for (float dx : {-1.f, 0.f, 1.f})
        for (float dz : {-1.f, 0.f, 1.f})
            EXPECT_TRUE(grid.walkableAt(c + Vec3(dx, 0, dz))) << "offset (" << dx << ", " << dz << ")";
}

// Every level whose file exists: a level is checked from the moment its file is added.
std::vector<int> levelsWithFiles() {
    std::vector<int> levels;
    for (int n = 0; n <= GameConstants::Total_Levels_In_Game; ++n)
        if (std::ifstream(LevelBuilder::levelPath(n))) levels.push_back(n);
    return levels;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLayouts, testing::ValuesIn(levelsWithFiles()),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
