// One of the two explorers standing in the home scene: it waits in its place until the menu asks it to
// run, then runs its route of waypoints on its navigation agent, round and round, until the scene ends.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class AnimationPlayer;
class NavAgent;
}  // namespace platform

class MenuPlayerController : public platform::ComponentOf<MenuPlayerController> {
  public:
    // Fields in declared order. The route and the numbers are set in the scene.
    platform::Ref<platform::NavAgent> nav;                // the agent on this object, found on creation
    platform::Ref<platform::AnimationPlayer> mAnimation;  // the one on child 0 (the model), likewise
    int wayPointIndex = 0;
    float waitAtTargetTimer = 0.f;
    std::vector<platform::ObjectRef> patrolWayPoints;
    float patrolSpeed = 5.f;
    float atTargetWaitTime = 1.f;
    // Set by the menu when a level is picked; taken up on the next physics step.
    bool isStartPatrolling = false;

    MenuPlayerController();

    void onCreate() override;
    void physicsStep() override;

    void visitRefs(platform::RefVisitor& visitor) override {
        visitor(nav);
        visitor(mAnimation);
        visitor(patrolWayPoints);
    }

  private:
    void Patrol();
    // Heads the agent for the waypoint at wayPointIndex; false when there is no such waypoint.
    bool headForWayPoint();
};
