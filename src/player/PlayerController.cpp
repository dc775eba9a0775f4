/*
 * Registers the player component for update ticks and stores its torch fuel. The remaining methods
 * have empty bodies, and the sequences among them finish as soon as they run. Calling them
 * therefore changes no state, and the update tick does no work.
 */
#include "player/PlayerController.h"

// The tick choice is made at construction, before the component can be enabled.
PlayerController::PlayerController() { setTicks(platform::tick::kUpdate); }

void PlayerController::Walking() {}
void PlayerController::WalkingAndRuning() {}
void PlayerController::StopWalkingAndRunning() {}
void PlayerController::Idle() {}
void PlayerController::Jumping() {}
// The co_return is what makes this function a coroutine, so it can hand back a Sequence although
// it has no steps to wait for.
platform::Sequence PlayerController::ResetJumpingStatus() { co_return; }
void PlayerController::Attacking() {}
platform::Sequence PlayerController::CheckComboAttack() { co_return; }
void PlayerController::ChangeWeapon() {}
platform::Sequence PlayerController::PlayerChangeWeapon() { co_return; }
void PlayerController::GotHitting(int) {}
platform::Sequence PlayerController::StopGotHitting() { co_return; }
void PlayerController::Death() {}
platform::Sequence PlayerController::TorchConsumer() { co_return; }
platform::Sequence PlayerController::DownTorchLightEffect() { co_return; }
// Replaces the stored amount rather than adding to it: with 5 held, passing 3 leaves 3. The value
// is not clamped, so a negative one is stored as given.
void PlayerController::setPlayerTorchFuel(int pExtraFuel) { mPlayerTorchFuel = pExtraFuel; }
void PlayerController::showInvisiblePower() {}
void PlayerController::HideInvisiblePower() {}
platform::Sequence PlayerController::showPlayerInvisiblePower() { co_return; }
platform::Sequence PlayerController::showLevelCompleteStatus() { co_return; }
void PlayerController::ChangeEnemyPosition(platform::Object&) {}
platform::Sequence PlayerController::ChangePoistion(Transform) { co_return; }
void PlayerController::onEnable() {}
void PlayerController::start() {}
void PlayerController::update() {}
void PlayerController::onTriggerEnter(platform::Collider&) {}
void PlayerController::visitRefs(platform::RefVisitor&) {}
void PlayerController::checkKillQuota() {}
void PlayerController::checkCoinsAndGemsCompletion() {}
void PlayerController::checkTreasureCompletion() {}
void PlayerController::reportLevelComplete() {}
void PlayerController::setTorchLight(float) {}
void PlayerController::playStrike(int, bool) {}
