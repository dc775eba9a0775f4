// What a level gives the navigation grid: its flat walkable floor rectangles, the solid boxes that stand
// on them and the size of the agents that walk there. Plain data, so a level builder can fill it from
// the level's solid box colliders.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace platform {

// A walkable floor rectangle on the x/z plane, world units.
struct NavFloor {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;

    static NavFloor fromCenterSize(Vec3 center, Vec3 size) {
        return {center.x - size.x * 0.5f, center.z - size.z * 0.5f, center.x + size.x * 0.5f,
                center.z + size.z * 0.5f};
    }
};

// A solid axis-aligned box: world center and full size. Boxes that lie below the agents' step height
// (the floor slab itself, a low sill) or wholly above their head do not block.
struct NavBox {
    Vec3 center{0};
    Vec3 size{0};
};

struct NavBuildSettings {
    std::vector<NavFloor> floors;
    float floorHeight = 0;  // every floor rectangle lies at this height; agents stay on it
    std::vector<NavBox> walls;
    float agentRadius = 0.5f;  // walls are grown by this much
    float agentHeight = 2.0f;  // a box whose bottom is at least this far above the floor is overhead
    float stepHeight = 0.3f;   // a box whose top is at most this far above the floor is walked over
    float cellSize = 0.4f;     // 0.25-0.5 m suits the tomb's rooms and corridors
};

}  // namespace platform
