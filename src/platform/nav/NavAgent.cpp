/*
 * Moves an object along a list of corners on the navigation grid, a bit each frame, and turns it
 * to face its way. setDestination chooses the cheapest way to get a path, a straight line, a new
 * last leg or a full plan, and planFrom rebuilds it when the grid version changes or something
 * else has moved the object. Both end in updateLengths, because the distance left is read from the
 * path and its table of lengths together. advance then spends the frame's travel on the corners in
 * turn, and does nothing while the agent is stopped or has no path.
 */
#include "platform/nav/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/nav/Navigation.h"

namespace platform {

namespace {
// The agent halts this far inside its stopping distance, so that "remaining <= stopping" holds after
// it halts despite rounding.
constexpr float kArrivalSlack = 1e-3f;
// A move of the object by someone else (a push, a tween) larger than this re-plans the path.
constexpr float kMovedTolerance = 0.5f;
// After this many cheap re-aims in a row the next one plans afresh, so a path that has been bent
// round by a target circling an obstacle is straightened again.
constexpr int kMaxTailStreak = 16;

float flatLength(Vec3 d) {
    return std::sqrt(d.x * d.x + d.z * d.z);
}
float flatDistance2(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}
}  // namespace

// Run-time fields keep their default values, so a copy of an enabled agent does not count as
// registered until its own onEnable runs.
NavAgent::NavAgent(const NavAgent& other)
    : ComponentOf<NavAgent, Body>(other),
      speed(other.speed),
      acceleration(other.acceleration),
      angularSpeed(other.angularSpeed),
      stoppingDistance(other.stoppingDistance),
      turnsToTravelDirection(other.turnsToTravelDirection) {}

void NavAgent::onEnable() {
    engine().navigation().addAgent(this);
    registered_ = true;
    lastPosition_ = groundPosition();
}

// The path and the stopped flag survive, so an agent enabled again goes on walking. The
// registered_ check makes the second call, from onDestroy, harmless.
void NavAgent::onDisable() {
    if (registered_) engine().navigation().removeAgent(this);
    registered_ = false;
    velocity_ = Vec3(0);
    currentSpeed_ = 0;
}

void NavAgent::onDestroy() {
    onDisable();
}

Vec3 NavAgent::groundPosition() const {
    Vec3 p = object().position();
    const Navigation& nav = engine().navigation();
    if (nav.hasGrid()) p.y = nav.grid().floorHeight();
    return p;
}

Vec3 NavAgent::position() const {
    return groundPosition();
}

Vec3 NavAgent::destination() const {
    return hasPath_ ? destination_ : groundPosition();
}

std::vector<Vec3> NavAgent::corners() const {
    if (!hasPath_) return {};
    return std::vector<Vec3>(path_.begin() + std::ptrdiff_t(next_), path_.end());
}

// Straight distance to the next corner plus the stored length from that corner to the end. Height
// is ignored.
float NavAgent::remainingDistance() const {
    if (!hasPath_) return std::numeric_limits<float>::infinity();
    return flatLength(path_[next_] - groundPosition()) + after_[next_];
}

void NavAgent::stop() {
    stopped_ = true;
    velocity_ = Vec3(0);
    currentSpeed_ = 0;
}

void NavAgent::resetPath() {
    hasPath_ = false;
    path_.clear();
    after_.clear();
    next_ = 0;
    velocity_ = Vec3(0);
    currentSpeed_ = 0;
}

bool NavAgent::warp(Vec3 position) {
    const Navigation& nav = engine().navigation();
    Vec3 p = position;
    if (nav.hasGrid()) p.y = nav.grid().floorHeight();
    object().setPosition(p);
    // Recording the new place here keeps advance from taking the warp for an outside move and
    // planning a second time.
    lastPosition_ = p;
    velocity_ = Vec3(0);
    currentSpeed_ = 0;
    if (hasPath_) planFrom(p);
    return !nav.hasGrid() || nav.grid().walkableAt(p);
}

bool NavAgent::setDestination(Vec3 point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.z)) return false;
    Navigation& nav = engine().navigation();
    const Vec3 from = groundPosition();
    lastPosition_ = from;
    if (!nav.hasGrid()) {
        requested_ = point;
        planFrom(from);
        return true;
    }
    int startCell = -1, goalCell = -1;
    Vec3 goal;
    if (!nav.resolve(from, point, startCell, goal, goalCell)) return false;
    requested_ = point;
    const bool current = hasPath_ && planVersion_ == nav.version_;
    // The squared limit of 1e-10 means goals within 0.00001 m of each other count as the same.
    if (current && flatDistance2(goal, destination_) < 1e-10f) return true;  // the same goal: keep the path

    const NavGrid& grid = nav.grid();
    destination_ = goal;
    hasPath_ = true;
    planVersion_ = nav.version_;
    // When the agent stands off the walkable cells, resolve picks another start cell, and the
    // straight line is not used even if the goal is in sight.
    if (grid.cellAt(from) == startCell && grid.lineOfSight(from, goal)) {
        path_.assign(1, goal);
        next_ = 0;
        tailStreak_ = 0;
        ++nav.stats_.straightLines;
    } else if (current && tailStreak_ < kMaxTailStreak && path_.size() - next_ >= 2 &&
               grid.lineOfSight(path_[path_.size() - 2], goal)) {
        // The goal moved a little: the path up to its last corner still serves.
        path_.back() = goal;
        // Drops corners the new goal has made needless: with A, B, goal ahead and the goal in
        // sight of A, B goes and A, goal remain. Corners already passed are never touched, so
        // next_ stays valid.
        while (path_.size() - next_ >= 3 && grid.lineOfSight(path_[path_.size() - 3], goal))
            path_.erase(path_.end() - 2);
        ++tailStreak_;
        ++nav.stats_.tailReplacements;
    } else {
        nav.plan(from, startCell, goal, goalCell, path_);
        next_ = 0;
        tailStreak_ = 0;
    }
    updateLengths();
    return true;
}

void NavAgent::planFrom(Vec3 from) {
    Navigation& nav = engine().navigation();
    next_ = 0;
    tailStreak_ = 0;
    // Set even if resolve fails below, so the straight fallback path is kept until the grid
    // changes again instead of being re-planned every frame.
    planVersion_ = nav.version_;
    hasPath_ = true;
    int startCell = -1, goalCell = -1;
    if (!nav.hasGrid() || !nav.resolve(from, requested_, startCell, destination_, goalCell)) {
        destination_ = {requested_.x, from.y, requested_.z};
        path_.assign(1, destination_);
    } else {
        nav.plan(from, startCell, destination_, goalCell, path_);
    }
    updateLengths();
}

void NavAgent::updateLengths() {
    after_.resize(path_.size());
    float sum = 0;
    // Sums from the end backwards: legs of 3 m and 4 m give 7, 4, 0.
    for (size_t i = path_.size(); i-- > 0;) {
        after_[i] = sum;
        if (i > 0) sum += flatLength(path_[i] - path_[i - 1]);
    }
}

void NavAgent::advance(float dt) {
    const Navigation& nav = engine().navigation();
    const Vec3 p = groundPosition();
    if (hasPath_ &&
        (planVersion_ != nav.version_ || flatDistance2(p, lastPosition_) > kMovedTolerance * kMovedTolerance))
        planFrom(p);
    lastPosition_ = p;
    velocity_ = Vec3(0);
    // Written as !(dt > 0) so that NaN is caught too; dt divides the velocity further down.
    if (!hasPath_ || stopped_ || !(dt > 0)) {
        currentSpeed_ = 0;
        return;
    }
    const float remaining = flatLength(path_[next_] - p) + after_[next_];
    if (remaining <= stoppingDistance) {
        currentSpeed_ = 0;
        return;
    }
    // With a stopping distance of 2 the agent aims to halt with 1.999 left, which passes the test
    // above on the next frame.
    const float mark = stoppingDistance > kArrivalSlack ? stoppingDistance - kArrivalSlack : 0.f;
    const float travel = remaining - mark;
    const float top = std::max(0.f, speed);
    // The last term is the highest speed from which it can still brake in the distance left: at 8
    // m/s² with 1 m to go, 4 m/s.
    if (std::isfinite(acceleration) && acceleration > 0) {
        // Speed up at `acceleration`, and brake at the same rate so as to halt on the mark.
        currentSpeed_ =
            std::min({top, currentSpeed_ + acceleration * dt, std::sqrt(2.f * acceleration * travel)});
    } else {
        currentSpeed_ = top;
    }
    float step = std::min(currentSpeed_ * dt, travel);
    Vec3 q = p, heading(0);
    // One frame may round several corners: with a step of 0.5 and a corner 0.2 away, the remaining
    // 0.3 goes along the next leg.
    while (step > 0) {
        Vec3 corner = path_[next_];
        corner.y = p.y;
        const Vec3 d = corner - q;
        const float len = flatLength(d);
        if (len <= step) {
            // A corner the agent already stands on has no direction, so the earlier heading stays
            // and nothing is divided by zero.
            if (len > 0) heading = d / len;
            q = corner;
            step -= len;
            if (next_ + 1 >= path_.size()) break;
            ++next_;
        } else {
            heading = d / len;
            q += heading * step;
            step = 0;
        }
    }
    object().setPosition(q);
    lastPosition_ = q;
    // Taken from the real displacement, so in a frame that rounds a corner it can be lower than
    // currentSpeed_.
    velocity_ = (q - p) / dt;
    if (turnsToTravelDirection && heading != Vec3(0)) turnTowards(heading, dt);
}

void NavAgent::turnTowards(Vec3 direction, float dt) {
    const Quat r = object().rotation();
    const Vec3 f = r * kForward;
    if (f.x * f.x + f.z * f.z < 1e-8f) return;  // facing straight up or down: no yaw to turn
    constexpr float pi = 3.14159265358979f;
    float delta = std::atan2(direction.x, direction.z) - std::atan2(f.x, f.z);
    // Takes the shorter way round: from 170 to -170 degrees the difference is -340, which becomes
    // 20.
    if (delta > pi) delta -= 2 * pi;
    if (delta < -pi) delta += 2 * pi;
    // An infinite angularSpeed gives an infinite limit, so the whole turn is made at once.
    const float most = glm::radians(std::max(0.f, angularSpeed)) * dt;
    delta = std::clamp(delta, -most, most);
    if (delta == 0) return;
    object().setRotation(glm::normalize(glm::angleAxis(delta, kUp) * r));
}

}  // namespace platform
