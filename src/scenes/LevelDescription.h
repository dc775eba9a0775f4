// One level as its file describes it, checked and with defaults filled in: the geometry, the explorers'
// start, the enemies, coffins, chest, pick-ups and merchants. Plain data between the file reader and
// the level builder, so either can be tested alone.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

// The four enemy kinds; the numbers are EnemyAI's enemyType.
enum class EnemyKind : int { Mummy = 0, Witch = 1, Jackal = 2, Golem = 3 };

struct LevelBox {
    platform::Vec3 center{0};
    platform::Vec3 size{1};
};

struct LevelPlacement {
    platform::Vec3 position{0};
    float facing = 0;  // degrees about the vertical, 0 looking along +z
};

struct LevelWaypoint {
    std::string name;
    platform::Vec3 position{0};
};

struct LevelEnemy {
    std::string name;  // "Hag" makes a witch vanish when touched
    EnemyKind kind = EnemyKind::Mummy;
    LevelPlacement at;
    int health = 0;
    int hittingPower = 10;
    bool tracking = false;
    int disappearCount = 3;
    std::vector<int> waypoints;  // indices into LevelDescription::waypoints
    int coins = 0;
    int gems = 0;
    std::vector<std::string> extraItems;  // tags of treasure items
    int coffin = -1;                      // index into LevelDescription::coffins, or -1
};

struct LevelCoffin {
    std::string name;
    LevelPlacement at;
    bool upright = true;
    bool exists = true;
    std::vector<int> enemies;  // indices into LevelDescription::enemies, in file order
};

struct LevelChest {
    LevelPlacement at;
    int coins = 0;
    int gems = 0;
    std::vector<std::string> extraItems;
};

struct LevelPickUp {
    std::string tag;
    std::string name;
    platform::Vec3 position{0};
};

struct LevelMerchant {
    std::string name;
    LevelPlacement at;
};

struct LevelDescription {
    std::string name;
    std::string file;  // where it was read from, for messages
    float floorHeight = 0;
    float cellSize = 0.4f;
    std::vector<LevelBox> floors;
    std::vector<LevelBox> walls;
    LevelPlacement start;
    std::vector<LevelWaypoint> waypoints;
    std::vector<LevelEnemy> enemies;
    std::vector<LevelCoffin> coffins;
    LevelChest chest;
    std::vector<LevelPickUp> pickUps;
    std::vector<LevelMerchant> merchants;
};
