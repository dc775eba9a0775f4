#include "actors/PlayerJoystickLink.h"

#include "actors/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Joystick.h"

void PlayerJoystickLink::onEnable() {
    platform::Joystick* joystick = getComponent<platform::Joystick>();
    if (!joystick) return;
    // The handlers are copied with the joystick, so they reach this link through a weak reference: a
    // copied joystick gets its own handlers when its own link is enabled.
    platform::Ref<PlayerJoystickLink> self(this);
    joystick->onDrag = [self](const platform::Joystick& stick) {
        if (PlayerJoystickLink* link = self.get()) link->onDrag(stick);
    };
    joystick->onRelease = [self](const platform::Joystick&) {
        if (PlayerJoystickLink* link = self.get()) link->onRelease();
    };
}

PlayerController* PlayerJoystickLink::player() {
    if (PlayerController* p = mPlayer.get()) return p;
    platform::Object* found = engine().find("Player");
    mPlayer = found ? found->getComponent<PlayerController>() : nullptr;
    return mPlayer.get();
}

void PlayerJoystickLink::onDrag(const platform::Joystick& joystick) {
    PlayerController* p = player();
    if (!p) return;
    if (!p->isPlayerWalking()) p->Walking();
    if (joystick.atRim() && !p->isPlayerRunning()) p->WalkingAndRuning();
}

void PlayerJoystickLink::onRelease() {
    PlayerController* p = player();
    if (!p) return;
    if (p->isPlayerWalking() || p->isPlayerRunning()) p->StopWalkingAndRunning();
}
