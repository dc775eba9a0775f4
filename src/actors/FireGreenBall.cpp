/*
 * Carries a thrown ball through two phases split by isMoved: update waits until the explorer
 * reference resolves and launches one tween, then later frames count time until the object
 * destroys itself.
 */
#include "actors/FireGreenBall.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Trace.h"
#include "platform/tween/Tweens.h"
#include "state/GameEvents.h"

FireGreenBall::FireGreenBall() {
    setTicks(platform::tick::kUpdate);
}

void FireGreenBall::ShowMagicBall(platform::ObjectRef pPlayerRef, bool pDelayRequired) {
    mPlayerRef = pPlayerRef;
    isDelayRequired = pDelayRequired;
}

void FireGreenBall::start() {
    isMoved = false;
}

void FireGreenBall::update() {
    if (!isMoved) {
        platform::Object* player = mPlayerRef.get();
        if (!player) return;
        isMoved = true;
        // Aimed once, at the chest of where the explorer stands now: the ball does not home.
        temp = player->position() + platform::Vec3(0, 1, 0);
        platform::TweenArgs args;
        args.value = platform::PartialVec3::of(temp);
        args.duration = 1.f;
        args.delay = isDelayRequired ? 0.7f : 0.f;
        engine().tweens().moveTo(object(), std::move(args));
        return;
    }
    // The launching frame returns above, so the lifetime counts from the frame after launch and
    // not while the ball waits for a target.
    timeCount += platform::gameTime().frameSeconds();
    if (timeCount >= 1.51f) {
        trace(object(), "gone");
        engine().destroy(object());
    }
}

// The event is built in a callback that reads the ball, so callers record before they destroy it;
// an empty thrower leaves that field out.
void FireGreenBall::trace(const platform::Object& ball, const char* stage, const std::string& thrower) {
    ball.engine().trace().record(GameEvents::kMagicBall, [&] {
        const platform::Vec3 at = ball.position();
        nlohmann::json event = {{"ball", ball.handle().index}, {"stage", stage}, {"at", {at.x, at.y, at.z}}};
        if (!thrower.empty()) event["thrower"] = thrower;
        return event;
    });
}
