/*
 * Accepts an object reference for a head hit and ignores it.
 */
#include "enemies/EnemyHeadHit.h"

void EnemyHeadHit::ShowEnemyHeadHitting(platform::ObjectRef) {}
