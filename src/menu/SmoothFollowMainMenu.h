// The home scene's camera: it looks at an aim point from a fixed distance behind it and a fixed height
// above it, easing its height and turn, and glides the aim point at a steady speed to one of three
// viewpoints (the main-menu view, the male explorer, the female explorer) when the menu asks.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SmoothFollowMainMenu : public platform::ComponentOf<SmoothFollowMainMenu> {
  public:
    // Fields in declared order; the scene sets the four objects and may change the numbers.
    platform::ObjectRef target;  // the aim point this component moves between the viewpoints
    float distance = 20.f;
    float height = 12.f;
    float heightDamping = 2.f;
    float rotationDamping = 3.f;
    platform::ObjectRef mMainTarget;
    platform::ObjectRef targetMale;
    platform::ObjectRef targetFemale;
    // Pending moves of the aim point, served one at a time in this order.
    bool isMale = false;
    bool isFemale = false;
    bool isMainMenu = false;
    float Speed = 5.f;  // of the aim point, units per second

    SmoothFollowMainMenu();

    void moveToMale() { isMale = true; }
    void moveToFemale() { isFemale = true; }
    void moveToMainTarget() { isMainMenu = true; }

    void physicsStep() override;
    void lateUpdate() override;

    void visitRefs(platform::RefVisitor& visitor) override {
        visitor(target);
        visitor(mMainTarget);
        visitor(targetMale);
        visitor(targetFemale);
    }

  private:
    // One step of the aim point towards `viewpoint`; false once it is there (and nothing moved).
    bool glideTowards(const platform::ObjectRef& viewpoint);
};
