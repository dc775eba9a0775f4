// The level's follow camera: hangs behind the explorer at a fixed angle in world axes (it never
// orbits), follows horizontally at once and eases its height towards the wanted one.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SmoothFollowAdv : public platform::ComponentOf<SmoothFollowAdv> {
  public:
    // In declared order.
    platform::ObjectRef target;  // found by the name "Player" while empty
    float distance = 20.f;
    float height = 12.f;
    float heightDamping = 2.f;

    SmoothFollowAdv();
    void update() override;
    void lateUpdate() override;

    void visitRefs(platform::RefVisitor& visitor) override { visitor(target); }
};
