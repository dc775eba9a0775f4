/*
 * Turns a path request into a list of corners in two stages: resolve picks a walkable start cell
 * and a goal in the same region, then plan tries a straight line before it searches and smooths. A
 * grid change raises the version and replans the agents that hold a path. Path queries share one
 * cell buffer and the counters, so two must not overlap.
 */
#include "platform/nav/Navigation.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"

namespace platform {

Navigation::Navigation(Engine& engine) : engine_(engine) {}

Navigation::~Navigation() {
    // The list owns no agent: those still in it are marked as unregistered, not deleted.
    for (NavAgent* a : agents_) a->registered_ = false;
}

bool Navigation::build(const NavBuildSettings& settings) {
    std::string error;
    const bool ok = grid_.build(settings, error);
    if (!ok)
        Log::line("navigation: cannot build the walkability grid: " + error +
                  "; agents walk in straight lines");
    // Raised after a failed build too, because the old grid has been emptied by then.
    ++version_;
    replanAgents();
    return ok;
}

void Navigation::clear() {
    grid_.clear();
    ++version_;
    replanAgents();
}

void Navigation::replanAgents() {
    for (NavAgent* a : agents_)
        if (a->hasPath_) a->planFrom(a->groundPosition());
}

bool Navigation::snap(Vec3 p, Vec3& out) const {
    if (!hasGrid()) {
        out = p;
        return true;
    }
    const int c = grid_.cellAt(p);
    // A point outside the grid gives cell -1, which fails here and falls through to the nearest
    // cell.
    if (grid_.walkable(c)) {
        out = {p.x, grid_.floorHeight(), p.z};
        return true;
    }
    const int n = grid_.nearestWalkable(p);
    if (n < 0) return false;
    out = grid_.center(n);
    return true;
}

bool Navigation::resolve(Vec3 from, Vec3 to, int& startCell, Vec3& goal, int& goalCell) const {
    startCell = grid_.cellAt(from);
    if (!grid_.walkable(startCell)) startCell = grid_.nearestWalkable(from);
    if (startCell < 0) return false;
    // Region labels settle reachability without a search: from region 0 to a point in region 2,
    // the goal becomes the region 0 cell nearest to that point.
    const int reachable = grid_.region(startCell);
    goalCell = grid_.cellAt(to);
    if (grid_.walkable(goalCell) && grid_.region(goalCell) == reachable) {
        goal = {to.x, grid_.floorHeight(), to.z};
        return true;
    }
    goalCell = grid_.nearestWalkable(to, reachable);
    if (goalCell < 0) return false;  // not a finite point
    goal = grid_.center(goalCell);
    return true;
}

void Navigation::plan(Vec3 from, int startCell, Vec3 goal, int goalCell, std::vector<Vec3>& corners) {
    corners.clear();
    Vec3 anchor = from;
    if (grid_.cellAt(from) != startCell) {  // standing in a wall's margin: step out first
        anchor = grid_.center(startCell);
        corners.push_back(anchor);
    }
    // Tested from the anchor, since a line that starts in a blocked cell is never clear.
    if (grid_.lineOfSight(anchor, goal)) {
        corners.push_back(goal);
        ++stats_.straightLines;
        return;
    }
    ++stats_.searches;
    finder_.search(grid_, startCell, goalCell, cells_);  // same region, so it always succeeds
    stats_.expandedCells += finder_.lastExpanded();
    // Appends to corners, so a step-out corner stays first.
    PathFinder::smooth(grid_, anchor, cells_, goal, corners);
}

bool Navigation::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    corners.clear();
    if (!hasGrid()) {
        corners.push_back({to.x, from.y, to.z});
        return true;
    }
    int startCell = -1, goalCell = -1;
    Vec3 goal;
    if (!resolve(from, to, startCell, goal, goalCell)) return false;
    plan(from, startCell, goal, goalCell, corners);
    return true;
}

void Navigation::advance(float dt) {
    // Moving an agent runs no hook, so the list cannot change while it is walked.
    for (NavAgent* a : agents_) a->advance(dt);
}

void Navigation::addAgent(NavAgent* agent) {
    // A duplicate entry would move the agent twice per advance.
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void Navigation::removeAgent(NavAgent* agent) {
    std::erase(agents_, agent);
}

}  // namespace platform
