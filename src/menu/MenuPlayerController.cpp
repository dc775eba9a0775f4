/*
 * Runs an explorer along its waypoints in physics steps. A raised isStartPatrolling is taken down
 * once, which sets the speed, the first destination and the run clip; from then on Patrol moves
 * wayPointIndex on after each wait. Both send the agent off through headForWayPoint, which reports
 * an index or waypoint it cannot use.
 */
#include "menu/MenuPlayerController.h"

#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "state/ClipNames.h"

MenuPlayerController::MenuPlayerController() {
    setTicks(platform::tick::kPhysicsStep);
}

void MenuPlayerController::onCreate() {
    nav = getComponent<platform::NavAgent>();
    if (platform::Object* model = object().child(0))
        mAnimation = model->getComponent<platform::AnimationPlayer>();
    if (platform::NavAgent* agent = nav.get()) agent->speed = patrolSpeed;
}

bool MenuPlayerController::headForWayPoint() {
    platform::NavAgent* agent = nav.get();
    if (!agent || wayPointIndex < 0 || wayPointIndex >= static_cast<int>(patrolWayPoints.size()))
        return false;
    platform::Object* point = patrolWayPoints[static_cast<size_t>(wayPointIndex)].get();
    if (!point) return false;
    agent->setDestination(point->position());
    return true;
}

void MenuPlayerController::physicsStep() {
    if (isStartPatrolling) {
        isStartPatrolling = false;
        if (platform::NavAgent* agent = nav.get()) agent->speed = patrolSpeed;
        // A route the scene left empty ends the start here: the explorer stays where it stands.
        if (!headForWayPoint()) return;
        if (platform::AnimationPlayer* animation = mAnimation.get())
            animation->crossFade(clips::explorer::Run);
    }
    Patrol();
}

void MenuPlayerController::Patrol() {
    platform::NavAgent* agent = nav.get();
    if (!agent) return;
    // Before its first destination the agent reports an endless way to go, so the explorer stands.
    const float remaining = agent->remainingDistance();
    if (remaining > agent->stoppingDistance && remaining > 0.f) return;

    // Time adds up only while the agent is within its stopping distance, and the wait must be
    // exceeded, not just reached.
    waitAtTargetTimer += engine().time().physicsStepSeconds();
    if (waitAtTargetTimer <= atTargetWaitTime) return;

    if (patrolWayPoints.empty()) return;
    // Wraps to the start: with three waypoints, 2 becomes (2 + 1) % 3 = 0. The empty test above
    // keeps the divisor from being zero.
    wayPointIndex = (wayPointIndex + 1) % static_cast<int>(patrolWayPoints.size());
    waitAtTargetTimer = 0.f;
    // If this waypoint is gone the destination stays as it was, so after another full wait the
    // next one is tried.
    headForWayPoint();
}
