// A follow camera that rides behind and above its target in the target's own axes and, when a wall
// stands close behind the target, pulls in to the wall and rises over it. It moves in physics steps.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class SmoothCameraWithBumper : public platform::ComponentOf<SmoothCameraWithBumper> {
  public:
    // In declared order.
    platform::ObjectRef target;
    float distance = 3.f;
    float height = 1.f;
    float damping = 5.f;
    bool smoothRotation = true;
    float rotationDamping = 10.f;
    platform::Vec3 targetLookAtOffset{0, 0, 0};
    float bumperDistanceCheck = 2.5f;
    float bumperCameraHeight = 1.f;
    platform::Vec3 bumperRayOffset{0, 0, 0};

    SmoothCameraWithBumper();
    // Follows pTarget and hangs the camera under it, keeping the camera's world pose.
    void setTarget(platform::ObjectRef pTarget);
    void physicsStep() override;

    void visitRefs(platform::RefVisitor& visitor) override { visitor(target); }
};
