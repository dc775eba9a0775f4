/*
 * Ticks every update; ShowMagicBall just stores its two arguments, and start and update do
 * nothing.
 */
#include "enemies/FireGreenBall.h"

FireGreenBall::FireGreenBall() { setTicks(platform::tick::kUpdate); }

void FireGreenBall::ShowMagicBall(platform::ObjectRef pPlayerRef, bool pDelayRequired) {
    mPlayerRef = pPlayerRef;
    isDelayRequired = pDelayRequired;
}
void FireGreenBall::start() {}
void FireGreenBall::update() {}
