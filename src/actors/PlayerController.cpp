/*
 * Runs the explorer through one level: input moves it, trigger contacts become strikes, damage or
 * pick-ups, and timed sequences handle combos, hit reactions, torch fuel and invisibility. The
 * sequences and the direct calls share flags such as isDeath, isComboAttack and isGotHitting,
 * which decide whether a new action may begin. Lost health and an empty torch both end in Death.
 * Winning takes two stages: the kill quota opens the chest, then the pick-up checks compare what
 * was collected with what the chest held and report through mLevelEvents. References are taken in
 * onEnable and level counters reset in start, before update relies on them.
 */
#include "actors/PlayerController.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "actors/Chest.h"
#include "actors/EnemyAI.h"
#include "actors/FireGreenBall.h"
#include "actors/PickUpAmount.h"
#include "actors/StoneCoffin.h"
#include "audio/SoundIds.h"
#include "audio/SoundManager.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/tween/Tweens.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "state/GameEvents.h"
#include "state/GameTags.h"
#include "state/Purse.h"

using platform::AnimationPlayer;
using platform::Object;
using platform::Sequence;
using platform::Vec3;

namespace {

constexpr float kWeaponSwitchTime = 0.6f;
constexpr float kTorchLightDownInterval = 0.1f;
// The fade counts from step 1 and stops on reaching 21, which makes 20 waits of 0.1 s, so the
// torch takes about 2 s to go out.
constexpr int kTorchLightDownSteps = 21;
constexpr float kWitchMoveDistance = 3.f;
constexpr int kCoinValue = 100;  // a coin picked up counts 100 in the level
constexpr float kChestOpeningTime = 2.f;
// The witch of this name vanishes when the explorer touches her outside a combo (docs/levels.md).
constexpr std::string_view kVanishingWitchName = "Hag";

// One strike in both its forms: StrikeIndex picks the row of kStrikes, and the armed flag given to
// playStrike picks the clip and sound within it.
struct Strike {
    const char* armedClip;
    SoundEffect armedSound;
    const char* unarmedClip;
    SoundEffect unarmedSound;
};
constexpr std::array<Strike, 3> kStrikes{{
    {clips::explorer::StrikeA, SoundEffect::WeaponHit1, clips::explorer::PunchA, SoundEffect::PunchHit1},
    {clips::explorer::StrikeB, SoundEffect::WeaponHit1, clips::explorer::PunchB, SoundEffect::PunchHit1},
    {clips::explorer::StrikeC, SoundEffect::WeaponHit2, clips::explorer::PunchC, SoundEffect::PunchHit2},
}};
// These values index kStrikes directly, so the enum and the rows must keep the same order.
enum StrikeIndex { kStrikeA = 0, kStrikeB = 1, kStrikeC = 2 };

int fullHealth() {
    return levelEntry(GameConstants::playerHealthInEachLevel);
}
int fullFuel() {
    return levelEntry(GameConstants::playerTorchInEachLevel);
}

// Callers need not check for a model: start leaves mAnimation empty when the first child has no
// AnimationPlayer, and the clip is then simply not played.
void crossFade(const platform::Ref<AnimationPlayer>& animation, std::string_view clip) {
    if (AnimationPlayer* player = animation.get()) player->crossFade(clip);
}

}  // namespace

PlayerController::PlayerController() {
    setTicks(platform::tick::kUpdate);
}

void PlayerController::visitRefs(platform::RefVisitor& visitor) {
    visitor(mWeapons);
    visitor(mTorch);
    visitor(mAnimation);
    visitor(_mainCameraTransform);
    visitor(_transform);
    visitor(_characterController);
    visitor(_rigidbody);
    visitor(mMapArrow);
    visitor(mChest);
    visitor(mLevelEvents);
}

// All explorers found under the level get the same listener, so whichever one is played can
// report. Until this has run, mLevelEvents is empty and the reports are skipped.
void PlayerController::reportLevelEventsTo(Object& level, LevelEvents& events) {
    std::vector<PlayerController*> explorers;
    level.getComponentsInChildren(explorers);
    for (PlayerController* explorer : explorers) explorer->mLevelEvents = &events;
}

// ---------------------------------------------------------------------------------------------------
// Life cycle and movement

void PlayerController::onEnable() {
    // There may be no main camera yet; the reference then stays empty and update looks again when
    // the stick is first moved.
    platform::Camera* camera = engine().mainCamera();
    _mainCameraTransform = camera ? &camera->object() : nullptr;
    _transform = &object();
    _characterController = getComponent<platform::CharacterController>();
    _rigidbody = getComponent<platform::Rigidbody>();
}

void PlayerController::start() {
    // These values live outside this object and would otherwise carry over from the level played
    // before. A currentWeapon of -1 matches no weapon index, so no weapon counts as chosen.
    GameConstants::totalEnemiesKilledInCurrentLevel = 0;
    GameConstants::currentGameState = GameConstants::Level_Play;
    GameConstants::currentWeapon = -1;
    GameConstants::collectCoinsInLevel = 0;
    GameConstants::collectGemsInLevel = 0;

    speed = Walk_Speed;
    Object* model = object().child(0);
    mAnimation = model ? model->getComponent<AnimationPlayer>() : nullptr;
    mPlayerHealth = fullHealth();
    mPlayerTorchFuel = fullFuel();

    startSequence(TorchConsumer());
    // Clears the shared invisibility flag and puts the body materials back on the diffuse shader,
    // in case an earlier explorer left them transparent.
    HideInvisiblePower();

    platform::Trace& trace = engine().trace();
    if (trace.enabled()) {
        // The watches hold a reference and not a plain pointer, so a reading taken after the
        // explorer is gone yields null instead of touching a dead object.
        platform::Ref<PlayerController> self(this);
        auto read = [self](int PlayerController::*field) {
            return [self, field]() -> nlohmann::json {
                if (PlayerController* p = self.get()) return p->*field;
                return nullptr;
            };
        };
        // Drops the watches registered under this prefix before adding the new ones, so values of
        // a previous explorer are not reported beside these.
        trace.unwatch("player.");
        trace.watch("player.mPlayerHealth", read(&PlayerController::mPlayerHealth));
        trace.watch("player.mPlayerTorchFuel", read(&PlayerController::mPlayerTorchFuel));
        trace.watch("player.mVisibilityCounter", read(&PlayerController::mVisibilityCounter));
    }

    Object* marker = nullptr;
    // The map arrow is recognised by "green" in its name, and child 2 is tried before child 1.
    // With neither matching, mMapArrow stays empty and no pulse starts.
    for (size_t index : {size_t{2}, size_t{1}}) {
        Object* c = object().child(index);
        if (c && c->name().find("green") != std::string::npos) {
            marker = c;
            break;
        }
    }
    mMapArrow = marker;
    if (!marker) return;
    const Vec3 scale = marker->localScale();
    platform::TweenArgs pulse;
    // The tween runs from the enlarged size back to the marker's own: a scale of 10 in x and y
    // starts at 15 and shrinks to 10, over and over, while z keeps its size.
    pulse.value = platform::PartialVec3::of(Vec3(scale.x + 5, scale.y + 5, scale.z));
    pulse.duration = 0.8f;
    pulse.loop = platform::LoopType::Loop;
    engine().tweens().scaleFrom(*marker, std::move(pulse));
}

void PlayerController::update() {
    // Death stops both movement and the quota check, so a dead explorer cannot start the chest
    // opening from here.
    if (isDeath) return;
    checkKillQuota();

    const platform::Input& input = engine().input();
    const Vec3 stick(input.axis("Horizontal"), input.axis("Vertical"), 0.f);
    Vec3 direction(0.f);
    // The squared length is compared, so the dead zone ends at a deflection of about 0.32: 0.3
    // gives 0.09 and is ignored, 0.4 gives 0.16 and moves.
    if (glm::dot(stick, stick) > 0.1f) {
        // A camera that came into the scene after the explorer is taken when it is first needed.
        if (!_mainCameraTransform)
            if (platform::Camera* main = engine().mainCamera()) _mainCameraTransform = &main->object();
        Object* camera = _mainCameraTransform.get();
        direction = camera ? camera->transformDirection(stick) : stick;
        // The stick is turned into the camera's frame and then flattened to the ground, so a
        // tilted camera does not push the explorer up or down. Normalising afterwards makes the
        // pace depend on speed alone, not on how far the stick is pushed.
        direction.y = 0.f;
        const float length = glm::length(direction);
        // Flattening can leave almost nothing when the camera turns the stick straight up or down.
        // Dividing by that length would give a meaningless heading, so the explorer stays put and
        // keeps its facing.
        if (length > 1e-6f) {
            direction /= length;
            object().setForward(direction);
        } else {
            direction = Vec3(0.f);
        }
    }
    const Vec3 motion = direction * engine().time().frameSeconds() * speed;
    if (platform::CharacterController* controller = _characterController.get()) controller->move(motion);
    if (platform::Rigidbody* body = _rigidbody.get()) body->addForce(motion);
}

void PlayerController::Walking() {
    if (isDeath || isComboAttack) return;
    // Tested before the flag is set, so repeated calls while already walking do not start the
    // footstep sound again.
    if (!isWalking) playSound(SoundEffect::FootSteps);
    isWalking = true;
    isRunning = false;
    speed = Walk_Speed;
    crossFade(mAnimation, clips::explorer::Walk);
}

void PlayerController::WalkingAndRuning() {
    if (isDeath || isComboAttack) return;
    if (isWalking && !isRunning) playSound(SoundEffect::RunningFootSteps);
    isWalking = true;
    isRunning = true;
    speed = Run_Speed;
    crossFade(mAnimation, clips::explorer::Run);
}

void PlayerController::StopWalkingAndRunning() {
    if (isDeath) return;
    // The stop call goes out only if a movement flag was set, so standing still does not cut off
    // other effects. Idle comes last because it replaces the movement clip.
    if (isWalking || isRunning) playSound(SoundEffect::StopEffects);
    speed = Walk_Speed;
    isWalking = false;
    isRunning = false;
    Idle();
}

void PlayerController::Idle() {
    // Only the parity of the number matters, so the two idle clips come up about equally often.
    const int r = engine().random().range(0, 10000);
    crossFade(mAnimation, r % 2 != 0 ? clips::explorer::IdleLong : clips::explorer::Idle);
}

// isJumping stays set until ResetJumpingStatus has waited, so further calls during a jump do
// nothing.
void PlayerController::Jumping() {
    if (isJumping || isDeath) return;
    isJumping = true;
    crossFade(mAnimation, clips::explorer::Jump);
    startSequence(ResetJumpingStatus());
}

Sequence PlayerController::ResetJumpingStatus() {
    co_await jumpingWait;
    isJumping = false;
    // A jump that ends after the death blow must leave the death pose alone.
    if (isDeath) co_return;
    // The jump clip replaced whatever was playing, so the movement flags, which may have changed
    // in the air, decide what to resume. Running is tested first because isWalking is also true
    // while running.
    if (isRunning)
        WalkingAndRuning();
    else if (isWalking)
        Walking();
    else
        Idle();
}

// ---------------------------------------------------------------------------------------------------
// Combat, weapons and damage

void PlayerController::Attacking() {
    // attackingCounter counts the attack presses. The first one starts the combo sequence; presses
    // during a combo only raise the count, which the sequence reads when a strike ends. Presses
    // while moving or reacting to a hit are dropped.
    if (isDeath || isGotHitting || isWalking || isRunning) return;
    if (attackingCounter <= 0 && !isComboAttack) {
        ++attackingCounter;
        startSequence(CheckComboAttack());
    } else {
        ++attackingCounter;
    }
}

void PlayerController::playStrike(int strike, bool armed) {
    const Strike& s = kStrikes[static_cast<size_t>(strike)];
    crossFade(mAnimation, armed ? s.armedClip : s.unarmedClip);
    playSound(armed ? s.armedSound : s.unarmedSound);
}

// Plays one to three strikes according to the presses gathered. isComboAttack stays true
// throughout, which blocks the walk and run calls and lets onEnterTrigger treat an enemy contact
// as a strike.
Sequence PlayerController::CheckComboAttack() {
    isComboAttack = true;
    // Kept for the whole strike, so the wait matches the clip that was started even if the weapon
    // changes meanwhile.
    const bool armedA = isWeaponAttached;
    playStrike(kStrikeA, armedA);
    co_await (armedA ? comboLightAttackWaitTime : comboLeftPunchAttackWaitTime);
    co_await comboWaitTime;

    // The death blow ends the combo: no further strike may replace the death pose.
    auto endedByDeath = [this] {
        if (!isDeath) return false;
        attackingCounter = 0;
        isComboAttack = false;
        return true;
    };

    // The press that began the combo is taken off here. One press leaves 0 and the combo ends; two
    // leave 1 and add strike B; three or more leave at least 2 and add B and C, after which
    // surplus presses are discarded.
    const int n = --attackingCounter;
    if (n >= 2) {
        if (endedByDeath()) co_return;
        const bool armed = isWeaponAttached;  // strike C follows the kind of strike B
        playStrike(kStrikeB, armed);
        co_await (armed ? comboMediumAttackWaitTime : comboLeftPunchAttackWaitTime);
        if (endedByDeath()) co_return;
        playStrike(kStrikeC, armed);
        co_await (armed ? comboHeavyAttackWaitTime : comboRightPunchAttackWaitTime);
        attackingCounter = 0;
        isComboAttack = false;
        co_return;
    }
    if (n == 1) {
        if (endedByDeath()) co_return;
        const bool armed = isWeaponAttached;
        playStrike(kStrikeB, armed);
        co_await (armed ? comboMediumAttackWaitTime : comboLeftPunchAttackWaitTime);
        // Takes off the press that paid for strike B; what is left came in during that strike.
        // With one such press m is 1, the count a fresh combo starts with, so the new sequence
        // begins at strike A. Death or a hit reaction drops the leftover presses.
        const int m = --attackingCounter;
        isComboAttack = false;
        if (m > 0 && !isDeath && !isGotHitting)
            startSequence(CheckComboAttack());
        else
            attackingCounter = 0;
        co_return;
    }
    isComboAttack = false;
    attackingCounter = 0;
}

void PlayerController::ChangeWeapon() {
    if (isDeath) return;
    startSequence(PlayerChangeWeapon());
}

// Weapons change after the switch clip has had its 0.6 s. The whole list is gone through, so the
// previous weapon is hidden in the same pass that shows the chosen one.
Sequence PlayerController::PlayerChangeWeapon() {
    crossFade(mAnimation, clips::explorer::WeaponSwitch);
    co_await platform::waitSeconds(kWeaponSwitchTime);
    size_t hidden = 0;
    for (size_t i = 0; i < mWeapons.size(); ++i) {
        Object* weapon = mWeapons[i].get();
        // A weapon must be both selected and unlocked. The size test comes before the lookup
        // because mWeapons may be longer than unlockedWeapons.
        const bool chosen = static_cast<int>(i) == GameConstants::currentWeapon &&
                            i < GameConstants::unlockedWeapons.size() && GameConstants::unlockedWeapons[i];
        if (chosen) {
            playSound(SoundEffect::SwordOut);
            if (weapon) weapon->setActive(true);
            isWeaponAttached = true;
        } else {
            if (weapon) weapon->setActive(false);
            ++hidden;
        }
    }
    // Unarmed means that no entry was chosen; an empty weapon list also ends here, as 0 equals 0.
    if (hidden == mWeapons.size()) isWeaponAttached = false;
}

// Takes one hit and ignores others until StopGotHitting clears isGotHitting, so overlapping
// attacks cost health once per reaction. Health may go below zero: 5 left and a hit of 10 gives
// -5, which counts as death.
void PlayerController::GotHitting(int pAttack) {
    if (isGotHitting || isDeath) return;
    isGotHitting = true;
    isWalking = false;
    isRunning = false;
    crossFade(mAnimation, clips::explorer::GotHit);
    playSound(GameConstants::currentPlayer == 1 ? SoundEffect::GotHitFemale : SoundEffect::GotHit);
    startSequence(StopGotHitting());
    mPlayerHealth -= pAttack;
    if (mPlayerHealth <= 0) {
        // Set before Death, so that the level interface, told from there, already finds the level
        // marked as failed.
        GameConstants::currentGameState = GameConstants::Level_Failed;
        Death();
    }
}

Sequence PlayerController::StopGotHitting() {
    co_await mBloodParticalDelay;
    co_await mGotHittingDelay;
    isGotHitting = false;
    playVoiceOver(VoiceLine::PlayerHurt);
}

void PlayerController::Death() {
    // Dying is once per level: a second call would report the failure to the level interface again.
    if (isDeath) return;
    // Must come before isDeath is set, because StopWalkingAndRunning returns at once for a dead
    // explorer and the footsteps would go on. Its idle clip is replaced by the death clip just
    // below.
    if (isWalking || isRunning) StopWalkingAndRunning();
    isDeath = true;
    isGotHitting = false;
    crossFade(mAnimation, clips::explorer::Death);
    playSound(GameConstants::currentPlayer == 1 ? SoundEffect::FemaleDeath : SoundEffect::MaleDeath);
    engine().trace().record(GameEvents::kGame, [&] {
        return nlohmann::json{
            {"event", GameEvents::kPlayerDeath.name}, {"health", mPlayerHealth}, {"fuel", mPlayerTorchFuel}};
    });
    for (Object* enemy : engine().findAllTagged(tags::Enemy)) {
        if (EnemyAI* ai = enemy->getComponent<EnemyAI>()) {
            ai->isPlayerDied = true;
            ai->goBackToInitialPosition();
        }
    }
    // Reported last, when the flags, the death clip and the enemies have all been dealt with.
    if (LevelEvents* events = mLevelEvents.get()) events->explorerDied();
}

// ---------------------------------------------------------------------------------------------------
// Torch and invisibility

void PlayerController::setTorchLight(float intensity) {
    // The light sits on the torch's first child. A missing torch, child or light leaves the call
    // without effect, and the intensity is kept from going negative as the fade subtracts its
    // steps.
    Object* torch = mTorch.get();
    Object* holder = torch ? torch->child(0) : nullptr;
    platform::Light* light = holder ? holder->getComponent<platform::Light>() : nullptr;
    if (light) light->intensity = std::max(intensity, 0.f);
}

// One tick of the torch; it starts itself again for the next one. Fuel falls only in Level_Play,
// so other game states hold it, and the chain ends when the fuel is used up.
Sequence PlayerController::TorchConsumer() {
    co_await mTorchAndVisiblityWait;
    if (GameConstants::currentGameState == GameConstants::Level_Play) --mPlayerTorchFuel;
    if (mPlayerTorchFuel <= 0) {
        GameConstants::currentGameState = GameConstants::Level_Failed;
        Death();
        co_return;
    }
    if (mPlayerTorchFuel == 2) startSequence(DownTorchLightEffect());
    startSequence(TorchConsumer());
}

Sequence PlayerController::DownTorchLightEffect() {
    isTorchLightDown = true;
    float intensity = kTorchLightIntensity;
    int step = 1;
    setTorchLight(kTorchLightIntensity);
    co_await platform::waitSeconds(kTorchLightDownInterval);
    for (;;) {
        // setPlayerTorchFuel clears this flag when a new torch is taken; the fade notices at its
        // next step, restores full light and leaves the flames burning.
        if (!isTorchLightDown) {
            setTorchLight(kTorchLightIntensity);
            co_return;
        }
        ++step;
        intensity -= kTorchLightDownStep;
        if (step >= kTorchLightDownSteps) break;
        setTorchLight(intensity);
        co_await platform::waitSeconds(kTorchLightDownInterval);
    }
    if (Object* torch = mTorch.get())
        for (Object* flame : torch->children()) flame->setActive(false);
    isTorchLightDown = false;
}

// The argument is the new total and not an addition; pickTorch works out the sum beforehand.
// Flames are switched on again because a finished fade has deactivated them.
void PlayerController::setPlayerTorchFuel(int pExtraFuel) {
    mPlayerTorchFuel = pExtraFuel;
    isTorchLightDown = false;
    if (Object* torch = mTorch.get())
        for (Object* flame : torch->children()) flame->setActive(true);
    setTorchLight(kTorchLightIntensity);
}

void PlayerController::showInvisiblePower() {
    GameConstants::isPlayerUseInvisiblePower = true;
    for (const platform::MaterialRef& material : mPlayerBodyParts) {
        if (!material) continue;
        material->setShader(platform::Material::kTransparentVertexColor);
        material->color = mColor;
    }
    startSequence(showPlayerInvisiblePower());
}

void PlayerController::HideInvisiblePower() {
    GameConstants::isPlayerUseInvisiblePower = false;
    for (const platform::MaterialRef& material : mPlayerBodyParts)
        if (material) material->setShader(platform::Material::kDiffuse);
}

// One tick of the countdown, restarted for the next. A counter of 5 lasts five waits, and the
// fifth brings it to 0 and ends the effect. Unlike torch fuel, it is held only by Level_Paused.
Sequence PlayerController::showPlayerInvisiblePower() {
    co_await mTorchAndVisiblityWait;
    if (GameConstants::currentGameState != GameConstants::Level_Paused) --mVisibilityCounter;
    if (mVisibilityCounter <= 0) {
        HideInvisiblePower();
        co_return;
    }
    startSequence(showPlayerInvisiblePower());
}

// ---------------------------------------------------------------------------------------------------
// Pick-ups and level completion

namespace {

bool always(const PlayerController&, const Object&) {
    return true;
}
bool merchantNotYetMet(const PlayerController& p, const Object&) {
    return !p.isMerchantAppear;
}
bool duringCombo(const PlayerController& p, const Object&) {
    return p.isComboAttack;
}
bool isVanishingWitch(const PlayerController&, const Object& enemy) {
    return enemy.name() == kVanishingWitchName;
}

// A bar a pick-up refills: by the percentage of a full bar its name carries, else to the full.
int refilled(int current, int full, const PickUpAmount& amount) {
    // Reached with an unwritten amount when the name has no dash; callers return on an unreadable
    // one before they get here.
    if (amount.kind != PickUpAmount::Kind::Written) return full;
    // With 40 of 200 left, an amount of 50 adds 100 and gives 140; with 150 left the sum of 250 is
    // cut to 200. Multiplying before dividing keeps the integer percentage from dropping to zero.
    return std::min(current + amount.value * full / 100, full);
}

}  // namespace

// The first rule whose tag and condition hold acts; a touch that no rule takes does nothing.
void PlayerController::onEnterTrigger(platform::Collider& other) {
    if (isDeath) return;
    using P = PlayerController;
    // Enemy appears twice and the order matters: during a combo the contact is a strike, even on
    // the vanishing witch, and only otherwise does her own rule get its turn. Contact with other
    // enemies outside a combo matches nothing here.
    static constexpr ContactRule kRules[] = {
        {tags::Merchant, merchantNotYetMet, &P::meetMerchant},
        {tags::Enemy, duringCombo, &P::strikeEnemy},
        {tags::Coffin, always, &P::openCoffin},
        {tags::MagicBall, always, &P::takeMagicBall},
        {tags::Enemy, isVanishingWitch, &P::touchWitch},
        {tags::Coin, always, &P::pickCoin},
        {tags::Gem, always, &P::pickGem},
        {tags::Key, always, &P::pickTreasure},
        {tags::Mask, always, &P::pickTreasure},
        {tags::Scroll, always, &P::pickTreasure},
        {tags::TreasureChest, always, &P::pickTreasure},
        {tags::Potion, always, &P::drinkPotion},
        {tags::BerserkerDoll, always, &P::pickBerserkerDoll},
        {tags::TorchPickUp, always, &P::pickTorch},
    };
    Object& item = other.object();
    for (const ContactRule& rule : kRules) {
        if (!item.compareTag(rule.tag) || !rule.guard(*this, item)) continue;
        (this->*rule.effect)(item);
        return;
    }
}

void PlayerController::meetMerchant(Object& merchant) {
    // Closes the merchantNotYetMet guard, so later contacts with a merchant are not reported.
    isMerchantAppear = true;
    if (LevelEvents* events = mLevelEvents.get()) events->merchantMet(merchant);
}

void PlayerController::strikeEnemy(Object& enemy) {
    if (EnemyAI* ai = enemy.getComponent<EnemyAI>()) ai->GotHit();
}

void PlayerController::openCoffin(Object& coffin) {
    // The colliders go off before the opening starts, so the same coffin cannot be triggered a
    // second time.
    if (auto* box = coffin.getComponent<platform::BoxCollider>()) box->setEnabled(false);
    if (auto* sphere = coffin.getComponent<platform::SphereCollider>()) sphere->setEnabled(false);
    if (StoneCoffin* stone = coffin.getComponent<StoneCoffin>()) stone->ShowOpenCoffinAnimation();
}

void PlayerController::takeMagicBall(Object& ball) {
    // Recorded while the ball still exists, since the trace reads its position. The ball is used
    // up even when GotHitting ignores the hit during a running reaction.
    FireGreenBall::trace(ball, "hit");
    engine().destroy(ball);
    GotHitting(GameConstants::Enemey_Green_Ball_Power);
}

void PlayerController::touchWitch(Object& enemy) {
    EnemyAI* witch = enemy.getComponent<EnemyAI>();
    // A dead witch stays where she is, so her body is not hidden and moved.
    if (witch && !witch->isDied) ChangeEnemyPosition(enemy);
}

// The pick-up is gone once taken; what the trace says of it is read before.
void PlayerController::pickedUp(Object& item, SoundEffect sound) {
    const std::string tag(item.tag().name());
    const std::string name = item.name();
    engine().destroy(item);
    playSound(sound);
    engine().trace().record(GameEvents::kGame, [&] {
        return nlohmann::json{{"event", GameEvents::kPickup.name}, {"tag", tag}, {"name", name}};
    });
}

void PlayerController::pickCoin(Object& coin) {
    pickedUp(coin, SoundEffect::CoinPick);
    // The total is raised before the completion check, so the last coin needed counts at once.
    Purse::add(GameConstants::collectCoinsInLevel, kCoinValue);
    checkCoinsAndGemsCompletion();
}

void PlayerController::pickGem(Object& gem) {
    pickedUp(gem, SoundEffect::CoinPick);
    Purse::add(GameConstants::collectGemsInLevel, 1);
    checkCoinsAndGemsCompletion();
}

void PlayerController::pickTreasure(Object& item) {
    playSound(SoundEffect::TreasureCollection);
    Object* model = item.child(0);
    if (AnimationPlayer* animation = model ? model->getComponent<AnimationPlayer>() : nullptr)
        animation->crossFade(clips::treasure::Picked);
    // Tag and name are copied before the item is destroyed, because the trace event below is built
    // afterwards.
    const std::string tag(item.tag().name());
    const std::string name = item.name();
    engine().destroy(item);
    // Counts down the treasures still to be found; checkTreasureCompletion takes zero or less as
    // all collected.
    --mExtraItemsCount;
    engine().trace().record(GameEvents::kGame, [&] {
        return nlohmann::json{{"event", GameEvents::kPickup.name}, {"tag", tag}, {"name", name}};
    });
    checkTreasureCompletion();
    playVoiceOver(VoiceLine::PlayerPicksItem);
}

void PlayerController::drinkPotion(Object& potion) {
    // The amount is read from the name first, because pickedUp destroys the item. An unreadable
    // amount therefore still uses up the potion but leaves health as it was.
    const PickUpAmount amount = PickUpAmount::of(potion.name());
    pickedUp(potion, SoundEffect::ItemsDropped);
    if (amount.kind == PickUpAmount::Kind::Unreadable) return;
    mPlayerHealth = refilled(mPlayerHealth, fullHealth(), amount);
    playVoiceOver(VoiceLine::PlayerPicksItem);
}

void PlayerController::pickBerserkerDoll(Object& doll) {
    const PickUpAmount amount = PickUpAmount::of(doll.name());
    pickedUp(doll, SoundEffect::VisibilityPick);
    if (amount.kind == PickUpAmount::Kind::Unreadable) return;
    // The new time replaces what was left and is not added to it: a name ending in "-015" sets 15
    // seconds, whatever the counter held.
    mVisibilityCounter = amount.kind == PickUpAmount::Kind::Written
                             ? amount.value
                             : GameConstants::Default_Invisible_Power_Time;
    if (LevelEvents* events = mLevelEvents.get()) events->invisibilityPicked(mVisibilityCounter);
    showInvisiblePower();
    playVoiceOver(VoiceLine::PlayerPicksItem);
}

void PlayerController::pickTorch(Object& torch) {
    const PickUpAmount amount = PickUpAmount::of(torch.name());
    pickedUp(torch, SoundEffect::ItemsDropped);
    if (amount.kind == PickUpAmount::Kind::Unreadable) return;
    setPlayerTorchFuel(refilled(mPlayerTorchFuel, fullFuel(), amount));
    playVoiceOver(VoiceLine::PlayerPicksItem);
}

// Called from update, so isLevelCompleted is needed to start the chest sequence once and not again
// on later frames. Reaching the quota does not yet win the level; that takes the chest's contents.
void PlayerController::checkKillQuota() {
    if (isLevelCompleted) return;
    if (GameConstants::totalEnemiesKilledInCurrentLevel <
        levelEntry(GameConstants::totalEnemiesKillInEachLevel))
        return;
    isLevelCompleted = true;
    startSequence(showLevelCompleteStatus());
}

void PlayerController::reportLevelComplete() {
    // Either way of winning reports once per level: a second report would credit the rewards again.
    if (isShowLevelCompleteDialog) return;
    isShowLevelCompleteDialog = true;
    engine().trace().record(GameEvents::kGame, [&] {
        return nlohmann::json{{"event", GameEvents::kLevelComplete.name},
                              {"coins", GameConstants::collectCoinsInLevel},
                              {"gems", GameConstants::collectGemsInLevel}};
    });
    if (LevelEvents* events = mLevelEvents.get()) events->levelComplete();
}

void PlayerController::checkCoinsAndGemsCompletion() {
    const Chest* chest = mChest.get();
    // Chests come in two kinds: one with extra items is completed by checkTreasureCompletion, the
    // others here. While mChest is empty, coins and gems add to the totals but cannot finish the
    // level.
    if (!chest || chest->isExtraItemsExist) return;
    // Coins are stored at 100 apiece while the chest counts pieces: with coinsHold at 3, a total
    // of 300 is enough and 200 is not. The gems must be reached as well.
    if (GameConstants::collectCoinsInLevel / 100 >= chest->coinsHold &&
        GameConstants::collectGemsInLevel >= chest->gemsHold)
        reportLevelComplete();
}

void PlayerController::checkTreasureCompletion() {
    const Chest* chest = mChest.get();
    if (mExtraItemsCount <= 0 && chest && chest->isExtraItemsExist) reportLevelComplete();
}

Sequence PlayerController::showLevelCompleteStatus() {
    Object* chestObject = engine().findTagged(tags::Chest);
    if (!chestObject) co_return;
    if (auto* animation = chestObject->getComponentInChildren<AnimationPlayer>())
        animation->crossFade(clips::chest::Open);
    // From here on the pick-up checks can compare against this chest.
    mChest = chestObject->getComponent<Chest>();
    engine().trace().record(GameEvents::kGame, [&] {
        return nlohmann::json{{"event", GameEvents::kChestOpening.name}};
    });
    co_await platform::waitSeconds(kChestOpeningTime);
    // Fetched again through the reference, as the chest may have been removed during the
    // two-second wait.
    Chest* chest = mChest.get();
    if (!chest) co_return;
    if (Object* lid = chest->object().child(1)) lid->setActive(true);
    chest->GiveCoinsGems(&object());
}

void PlayerController::ChangeEnemyPosition(Object& pEnemy) {
    EnemyAI* enemy = pEnemy.getComponent<EnemyAI>();
    if (!enemy) return;
    // Each vanishing uses up one count. Starting from 3, she disappears on three touches, and the
    // fourth switches off her box collider and leaves her in place.
    if (enemy->enemyDisappearCounter <= 0) {
        if (auto* box = pEnemy.getComponent<platform::BoxCollider>()) box->setEnabled(false);
        return;
    }
    --enemy->enemyDisappearCounter;
    pEnemy.setActive(false);
    // The wait runs on the explorer, since the witch herself has just been deactivated.
    startSequence(ChangePoistion(&pEnemy));
}

Sequence PlayerController::ChangePoistion(Transform pEnemy) {
    co_await mChangePositionDelay;
    const int r = engine().random().range(0, 10000);
    Object* enemy = pEnemy.get();
    if (!enemy) co_return;  // removed while away
    // The remainder picks one of four directions, 3 units along x or z, so her height is left
    // alone by the move.
    switch (r % 4) {
        case 0:
            enemy->translate(Vec3(kWitchMoveDistance, 0, 0));
            break;
        case 1:
            enemy->translate(Vec3(-kWitchMoveDistance, 0, 0));
            break;
        case 2:
            enemy->translate(Vec3(0, 0, -kWitchMoveDistance));
            break;
        default:
            enemy->translate(Vec3(0, 0, kWitchMoveDistance));
            break;
    }
    playSound(SoundEffect::VisibilityPick);
    // Activated after the move, so she reappears at the new place and not where she was touched.
    enemy->setActive(true);
}
