/*
 * Waits out the set seconds in a sequence, then destroys its own object.
 */
#include "scenes/EffectLifetime.h"

#include "platform/core/Engine.h"

void EffectLifetime::onCreate() {
    startSequence(removeLater());
}

platform::Sequence EffectLifetime::removeLater() {
    co_await platform::waitSeconds(seconds);
    engine().destroy(object());
}
