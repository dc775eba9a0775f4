/*
 * Sets the enemy component ticking at the fixed-update rate. Its handlers and helpers have empty
 * bodies, so calling them changes no state, and the coroutines end without yielding or awaiting.
 */
#include "enemies/EnemyAI.h"

EnemyAI::EnemyAI() { setTicks(platform::tick::kFixedUpdate); }

void EnemyAI::GotHit() {}
void EnemyAI::setPlayerDied() {}
void EnemyAI::goBackToInitialPosition() {}
void EnemyAI::DisappearEnemyBody() {}
void EnemyAI::GiveCoinsGems() {}
void EnemyAI::onCreate() {}
void EnemyAI::fixedUpdate() {}
void EnemyAI::onTriggerEnter(platform::Collider&) {}
void EnemyAI::visitRefs(platform::RefVisitor&) {}
void EnemyAI::InitAgent() {}
void EnemyAI::SetNextTarget() {}
void EnemyAI::setPatrollingSpeed() {}
void EnemyAI::setEnemyAttackingDelayTime() {}
void EnemyAI::setEnemyGotHitDelayTime() {}
void EnemyAI::Patrol() {}
void EnemyAI::launchGreenBall(bool) {}
// The co_return is what makes this body a coroutine, so callers still receive a Sequence to hold.
platform::Sequence EnemyAI::ShowEnemyActions() { co_return; }
platform::Sequence EnemyAI::StartAttackingOnPlayer() { co_return; }
platform::Sequence EnemyAI::StopGotHitting() { co_return; }
platform::Sequence EnemyAI::throwGreenBallLater() { co_return; }
platform::Sequence EnemyAI::showExtraItems() { co_return; }
