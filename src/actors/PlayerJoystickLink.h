// Connects the on-screen joystick to the explorer: every drag starts walking (and running once the
// stick is pushed past its rim), every release stops the explorer. It sits on the joystick's object;
// the explorer is the object named "Player", looked up when an event needs it, so a level copied in at
// run time is found without any scene reference.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Joystick;
}

class PlayerController;

class PlayerJoystickLink : public platform::ComponentOf<PlayerJoystickLink> {
  public:
    // The explorer; empty until the first event finds it (or the scene sets it).
    platform::Ref<PlayerController> mPlayer;

    void onEnable() override;
    void visitRefs(platform::RefVisitor& visitor) override { visitor(mPlayer); }

    // The joystick's two events.
    void onDrag(const platform::Joystick& joystick);
    void onRelease();

  private:
    PlayerController* player();
};
