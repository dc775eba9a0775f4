#include "scenes/SettleOnFloor.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

using platform::Vec3;

void SettleOnFloor::onCreate() {
    startSequence(settle());
}

platform::Sequence SettleOnFloor::settle() {
    // A flight is a tween that moves the object every frame until it lands exactly on its end point, so
    // "it has not moved since the last look" means the flight is over.
    Vec3 last = object().position();
    for (;;) {
        co_await platform::waitSeconds(kLookEvery);
        const Vec3 now = object().position();
        const float floor = engine().physics().groundHeight();
        if (now.y <= floor + 1e-4f) co_return;
        if (now == last) break;
        last = now;
    }
    float speed = 0;
    for (;;) {
        co_await platform::WaitForFrame{};
        const float dt = engine().time().frameSeconds();
        speed += kGravity * dt;
        Vec3 p = object().position();
        const float floor = engine().physics().groundHeight();
        p.y = std::max(floor, p.y - speed * dt);
        object().setPosition(p);
        if (p.y <= floor) co_return;
    }
}
