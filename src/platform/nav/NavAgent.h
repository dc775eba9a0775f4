// A character that walks the level's navigation grid: give it a destination and it follows a path
// there at its speed, turning about y to face where it goes, and halts within its stopping distance.
// It moves its object's transform and keeps it on the floor height. Agents move in step 4 of the
// frame, while enabled and active in the hierarchy.
#pragma once

#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Body.h"

namespace platform {

class NavAgent : public ComponentOf<NavAgent, Body> {
  public:
    static constexpr float kInstant = std::numeric_limits<float>::infinity();

    // Configuration (scene-set; copied with the component).
    float speed = 3.5f;             // metres per second along the path
    float acceleration = kInstant;  // metres per second squared; kInstant starts and halts at once
    float angularSpeed = 360.f;     // degrees per second; kInstant faces the travel direction at once
    float stoppingDistance = 0.f;   // the agent halts once the path left is this short
    bool turnsToTravelDirection = true;

    NavAgent() = default;
    // A copy takes the configuration only: it starts with no destination.
    NavAgent(const NavAgent& other);

    // Puts the agent at `position` (on the floor height when a grid is built) and re-plans any path
    // from there. False when the point is not on a walkable cell: the agent is placed all the same,
    // and paths from there begin at the nearest walkable cell.
    bool warp(Vec3 position);
    // Plans a path to `point` (snapped to the nearest walkable cell; see Navigation). A small move of
    // an earlier destination is cheap: a straight line when it is in sight, else only the path's last
    // leg is replaced when the new point is in sight of its last corner. False when no path can be
    // made (a point that is not finite, a grid with no walkable cell); the agent keeps what it had.
    bool setDestination(Vec3 point);
    // The point the agent is heading for (as snapped), or its own position before any destination.
    Vec3 destination() const;
    bool hasPath() const { return hasPath_; }
    void resetPath();
    // Length of the path still ahead, along its corners: +infinity without a path (before a first
    // destination, after resetPath), 0 on the destination itself.
    float remainingDistance() const;
    // A stopped agent keeps its path and stands still until resumed.
    void stop();
    void resume() { stopped_ = false; }
    bool isStopped() const { return stopped_; }
    Vec3 velocity() const override { return velocity_; }
    Vec3 position() const;
    // Corners still ahead, the next one first; the last is the destination.
    std::vector<Vec3> corners() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class Navigation;
    void advance(float dt);
    // Current position, on the floor height when a grid is built.
    Vec3 groundPosition() const;
    void planFrom(Vec3 from);
    void updateLengths();
    void turnTowards(Vec3 direction, float dt);

    // Run-time state, not copied.
    std::vector<Vec3> path_;    // corners; path_[next_] is the one being walked to
    std::vector<float> after_;  // after_[i]: length of the path from corner i to the end
    size_t next_ = 0;
    Vec3 requested_{0};  // the destination as asked, re-resolved when the grid changes
    Vec3 destination_{0};
    Vec3 velocity_{0};
    Vec3 lastPosition_{0};  // where this agent left its object, to notice moves made by others
    float currentSpeed_ = 0;
    uint32_t planVersion_ = 0;  // the grid version the path was planned on
    int tailStreak_ = 0;        // consecutive tail replacements since the last full plan
    bool hasPath_ = false;
    bool stopped_ = false;
    bool registered_ = false;
};

}  // namespace platform
