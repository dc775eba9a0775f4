/*
 * Moves its own object with a single moveFrom tween that starts 1.5 units above the explorer's
 * position; an empty player reference starts nothing.
 */
#include "actors/EnemyHeadHit.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/tween/Tweens.h"

void EnemyHeadHit::ShowEnemyHeadHitting(platform::ObjectRef pPlayerRef) {
    platform::Object* player = pPlayerRef.get();
    if (!player) return;
    temp = player->position() + platform::Vec3(0, 1.5f, 0);
    platform::TweenArgs args;
    args.value = platform::PartialVec3::of(temp);
    args.duration = 3.5f;
    engine().tweens().moveFrom(object(), std::move(args));
}
