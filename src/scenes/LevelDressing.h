// The props that dress a level's rooms (urns, statues, columns, braziers, sarcophagi), chosen by the
// level's chapter and placed from its layout alone: along the walls, in the strip beside them that
// the navigation grid leaves closed (never over a walkable cell, never inside a wall), clear of the
// level's coffins, chest, pick-ups, merchants, enemies and start. The same level always gets the same
// props. They are only seen: shapes without colliders, laid on the level's "Geometry" object itself
// (not on objects of their own, so the level holds exactly the objects it held without them), which
// neither the physics, the navigation nor the game logic looks at.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "scenes/ChapterLooks.h"
#include "scenes/LevelDescription.h"

namespace platform {
class Object;
}

struct LevelProp {
    PropKind kind;
    platform::Vec3 position;  // on the floor
    float facing;             // degrees about the vertical, 0 looking along +z: away from its wall
                              // (a multiple of 90: the walls run along x and z)
    platform::Vec2 halfSize;  // the footprint's half extents along world x and z
};

class LevelDressing {
  public:
    LevelDressing() = delete;

    // The props of `level`, game level number `index` (its chapter and its seed).
    static std::vector<LevelProp> plan(const LevelDescription& level, int index);
    // The props as shapes on `holder`, in the chapter's materials.
    static void build(platform::Object& holder, const std::vector<LevelProp>& props, int chapter);
    static const char* name(PropKind kind);
};
