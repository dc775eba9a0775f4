#include "actors/StoneCoffin.h"

#include "actors/EnemyAI.h"
#include "audio/SoundIds.h"
#include "audio/SoundManager.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "state/ClipNames.h"

using platform::Object;

namespace {

// The effect, then the two pieces, then the sound; a missing effect or piece is a scene fault that
// stops there.
bool breakCoffin(Object& coffin, const platform::ObjectRef& effect) {
    Object* particles = effect.get();
    if (!particles) return false;
    coffin.engine().instantiate(*particles, coffin.position(), platform::identityRotation());
    // Both pieces are taken before either goes, so that the second is the coffin's child 1 as built.
    Object* first = coffin.child(0);
    Object* second = coffin.child(1);
    if (!first) return false;
    coffin.engine().destroy(*first);
    if (!second) return false;
    coffin.engine().destroy(*second);
    playSound(SoundEffect::CoffinDestroy);
    return true;
}

}  // namespace

void StoneCoffin::ShowOpenCoffinAnimation() {
    platform::AnimationPlayer* animation = getComponent<platform::AnimationPlayer>();
    if (!animation) return;
    animation->crossFade(clips::coffin::Open);
    playSound(isStandingCoffin ? SoundEffect::CoffinStandOpen : SoundEffect::CoffinDownOpen);
    startSequence(showEnemyOutAnimation());
}

platform::Sequence StoneCoffin::showEnemyOutAnimation() {
    const float outTime = isStandingCoffin ? kStandingOutTime : kLyingOutTime;
    for (const platform::ObjectRef& enemy : mEnemies) {
        EnemyAI* ai = enemy ? enemy->getComponent<EnemyAI>() : nullptr;
        if (!ai) co_return;
        // Each one comes out with "Break" or "Rise" after the coffin it lay in.
        ai->isInStandingCoffin = isStandingCoffin;
    }
    if (isCoffinExist) {
        co_await platform::waitSeconds(0.1f);
        for (const platform::ObjectRef& enemy : mEnemies) {
            if (!enemy) co_return;
            enemy->setActive(true);
        }
        co_await platform::waitSeconds(outTime);
        if (!breakCoffin(object(), endingParticals)) co_return;
    } else {
        if (!breakCoffin(object(), endingParticals)) co_return;
        for (const platform::ObjectRef& enemy : mEnemies) {
            if (!enemy) co_return;
            enemy->setActive(true);
        }
        co_await platform::waitSeconds(outTime);
    }
    if (platform::NavAgent* agent = getComponent<platform::NavAgent>()) agent->setEnabled(false);
}
