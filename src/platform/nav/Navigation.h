// Navigation of the level: the walkability grid built from the level's floor and walls, path queries
// on it, and the agents that walk those paths. The engine advances the agents once per frame, after
// the physics steps and before the update hooks, with the scaled frame time.
//
// Paths: a straight line when the floor between start and goal is clear (most pursuits in a room need
// no search); otherwise A* on the grid, straightened by line of sight. A destination inside a wall is
// snapped to the nearest walkable cell; one that the start cannot reach (a sealed room) is replaced by
// the closest cell the start can reach, so an agent goes as near as it can and stops there.
// Without a built grid there is nothing to walk round: agents move in straight lines, keep their own
// height and accept every destination as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/PathFinder.h"

namespace platform {

class Engine;
class NavAgent;

class Navigation {
  public:
    // Counters of the planning work done, so that tests and benchmarks see which way a path was made.
    struct Stats {
        uint64_t straightLines = 0;     // the goal was in sight: no search
        uint64_t tailReplacements = 0;  // a moved goal was in sight of the path's last corner
        uint64_t searches = 0;          // full A* searches
        uint64_t expandedCells = 0;     // cells expanded by those searches
    };

    explicit Navigation(Engine& engine);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Rasterises the level (replacing any earlier grid) and re-plans the agents that have a path.
    // Bad settings log one line and leave no grid; the result says whether a grid is in place.
    bool build(const NavBuildSettings& settings);
    // Drops the grid: agents go back to straight lines.
    void clear();
    bool hasGrid() const { return grid_.ready(); }
    const NavGrid& grid() const { return grid_; }

    // The walkable point nearest to p, at floor height (p itself when its cell is walkable). False only
    // when a grid is in place and has no walkable cell; without a grid, p is returned unchanged.
    bool snap(Vec3 p, Vec3& out) const;
    // Clear floor between a and b (always true without a grid).
    bool lineOfSight(Vec3 a, Vec3 b) const { return !hasGrid() || grid_.lineOfSight(a, b); }
    // Corners of a path from `from` towards `to` (not including `from`, ending at the goal actually
    // used; see above). False when no path can be made.
    bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);

    // Step 4 of the frame: every agent that is enabled and active in the hierarchy moves, in the order
    // in which they were enabled.
    void advance(float dt);
    size_t agentCount() const { return agents_.size(); }

    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

  private:
    friend class NavAgent;
    void addAgent(NavAgent* agent);
    void removeAgent(NavAgent* agent);
    // Where a path from `from` starts (its walkable cell, or the nearest one) and the goal it uses for
    // `to`: `to` on the floor when reachable, else the centre of the reachable cell nearest to it.
    bool resolve(Vec3 from, Vec3 to, int& startCell, Vec3& goal, int& goalCell) const;
    // Plans from `from` to a resolved goal: a straight line if it is in sight, else A* and smoothing.
    void plan(Vec3 from, int startCell, Vec3 goal, int goalCell, std::vector<Vec3>& corners);
    void replanAgents();

    [[maybe_unused]] Engine& engine_;
    NavGrid grid_;
    PathFinder finder_;
    std::vector<int> cells_;         // search result scratch
    std::vector<NavAgent*> agents_;  // enabled agents; each leaves on disable and destroy
    uint32_t version_ = 0;           // moves on with every build or clear
    Stats stats_;
};

}  // namespace platform
