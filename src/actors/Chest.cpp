#include "actors/Chest.h"

#include "actors/PlayerController.h"
#include "audio/SoundIds.h"
#include "audio/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

using platform::Object;
using platform::Vec3;

namespace {

constexpr float kFlightTime = 2.5f;

// A copy of `item` at the chest with no rotation, flying to `landing`; false when the template is
// missing (a scene fault that ends the spill there).
bool scatter(Object& chest, const platform::ObjectRef& item, Vec3 landing) {
    Object* original = item.get();
    if (!original) return false;
    platform::Engine& engine = chest.engine();
    Object& copy = engine.instantiate(*original, chest.position(), platform::identityRotation());
    platform::TweenArgs args;
    args.value = platform::PartialVec3::of(landing);
    args.duration = kFlightTime;
    engine.tweens().moveTo(copy, std::move(args));
    return true;
}

}  // namespace

void Chest::GiveCoinsGems(platform::ObjectRef pPlayer) {
    startSequence(showExtraItems(pPlayer));
}

platform::Sequence Chest::showExtraItems(platform::ObjectRef pPlayer) {
    platform::Random& random = engine().random();
    // Coins and gems land at the chest's height, -1, 0 or +1 away on each horizontal axis (the
    // remainder keeps the draw's sign, so 0 is twice as likely).
    for (int i = 0; i < coinsHold; ++i) {
        const int rx = random.range(-1000, 1000);
        const int rz = random.range(-1000, 1000);
        const Vec3 at = object().position();
        if (!scatter(object(), coin, at + Vec3(rx % 2, 0, rz % 2))) co_return;
        playSound(SoundEffect::CoinsDropping);
        co_await platform::waitSeconds(0.25f);
    }
    for (int i = 0; i < gemsHold; ++i) {
        const int rx = random.range(-1000, 1000);
        const int rz = random.range(-1000, 1000);
        const Vec3 at = object().position();
        if (!scatter(object(), gem, at + Vec3(rx % 2, 0, rz % 2))) co_return;
        playSound(SoundEffect::CoinsDropping);
        co_await platform::waitSeconds(0.25f);
    }
    co_await platform::waitSeconds(0.5f);
    if (isExtraItemsExist) {
        // The chest's items replace whatever count the explorer had (an enemy's drop, for one).
        PlayerController* player = pPlayer ? pPlayer->getComponent<PlayerController>() : nullptr;
        if (!player) co_return;
        player->setExtraItemCount(static_cast<int>(mExtraIteams.size()));
        for (const platform::ObjectRef& item : mExtraIteams) {
            const int rx = random.range(1, 1000);
            const int rz = random.range(1, 1000);
            const Vec3 at = object().position();
            if (!scatter(object(), item, at + Vec3(rx % 2, 0, rz % 2))) co_return;
            playSound(SoundEffect::CoinsDropping);
            co_await platform::waitSeconds(0.25f);
        }
    }
    co_await platform::waitSeconds(2.f);
    object().setActive(false);
}
