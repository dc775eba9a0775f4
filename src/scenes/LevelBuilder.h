// Turns a level description into a level template: a hierarchy outside the scene, ready to be copied
// in whole (the gameplay scene's LevelLoader copies it at the origin). Its root carries the ground plan
// that builds the navigation grid when the copy enters the scene. Children, in this order:
//   0 "Player" the male explorer (active), 1 "Player" the female explorer (inactive),
//   2 "Geometry", 3 "Lights", 4 "Waypoints", 5 "Enemies", 6 "Coffins", 7 the chest "Chest",
//   8 "PickUps", 9 "Merchants". "Geometry" also draws the props that dress the rooms (LevelDressing).
// A level built with its game level number takes its chapter's look (ChapterLooks): its stone, its
// light and its props; without one it looks like the first chapter.
// Enemies inside a coffin are inactive until the coffin lets them out.
#pragma once

#include <string>

#include "platform/nav/NavBuildSettings.h"
#include "scenes/LevelDescription.h"
#include "scenes/LevelFile.h"

namespace platform {
class Engine;
class Object;
}  // namespace platform

class LevelBuilder {
  public:
    LevelBuilder() = delete;

    enum Child : size_t {
        kMale,
        kFemale,
        kGeometry,
        kLights,
        kWaypoints,
        kEnemies,
        kCoffins,
        kChest,
        kPickUps,
        kMerchants
    };
    static constexpr float kAgentRadius = 0.4f;

    static platform::Object& build(platform::Engine& engine, const LevelDescription& level, int index = -1);
    // Reads the file and builds it. A file that cannot be used logs one line naming the file, the
    // place in it and the fault, and builds nothing; `problem` receives the fault when given.
    static platform::Object* load(platform::Engine& engine, const std::string& path,
                                  LevelProblem* problem = nullptr, int index = -1);
    // The navigation grid's settings for the level: its floors, its walls and the agents' radius.
    static platform::NavBuildSettings navSettings(const LevelDescription& level);
    // The file of game level `index` (0..29): levels/level-NN.json in the game's content (GameContent).
    static std::string levelPath(int index);
};
