#include "actors/PlayerController.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "actors/Chest.h"
#include "actors/EnemyAI.h"
#include "actors/FireGreenBall.h"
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
#include "state/GameConstants.h"
#include "state/GameEvents.h"
#include "state/Purse.h"

using platform::AnimationPlayer;
using platform::Object;
using platform::Sequence;
using platform::Vec3;

using namespace sound_ids;

namespace {

constexpr float kWeaponSwitchTime = 0.6f;
constexpr float kTorchLightDownInterval = 0.1f;
constexpr int kTorchLightDownSteps = 21;
constexpr float kWitchMoveDistance = 3.f;
constexpr int kCoinValue = 100;  // a coin picked up counts 100 in the level
constexpr float kChestOpeningTime = 2.f;

struct Strike {
    const char* armedClip;
    int armedSound;
    const char* unarmedClip;
    int unarmedSound;
};
constexpr std::array<Strike, 3> kStrikes{{
    {"Armed_Attack_A", kWeaponHitSound1, "Unarmed_Attack_A", kPunchHitSound1},
    {"Armed_Attack_B", kWeaponHitSound1, "Unarmed_Attack_B", kPunchHitSound1},
    {"Armed_Attack_C", kWeaponHitSound2, "Unarmed_Attack_C", kPunchHitSound2},
}};
enum StrikeIndex { kStrikeA = 0, kStrikeB = 1, kStrikeC = 2 };

int fullHealth() {
    return levelEntry(GameConstants::playerHealthInEachLevel);
}
int fullFuel() {
    return levelEntry(GameConstants::playerTorchInEachLevel);
}

// The amount a pick-up carries in the last three characters of its name. False when those characters
// are not a number: the pick-up then stops where it is.
bool readAmountSuffix(const std::string& name, int& amount) {
    if (name.size() < 3) return false;
    const char* first = name.data() + name.size() - 3;
    const char* last = name.data() + name.size();
    auto [end, error] = std::from_chars(first, last, amount);
    return error == std::errc() && end == last;
}

bool carriesAmount(const std::string& name) {
    return name.find('-') != std::string::npos;
}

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

void PlayerController::reportLevelEventsTo(Object& level, LevelEvents& events) {
    std::vector<PlayerController*> explorers;
    level.getComponentsInChildren(explorers);
    for (PlayerController* explorer : explorers) explorer->mLevelEvents = &events;
}

// ---------------------------------------------------------------------------------------------------
// Life cycle and movement

void PlayerController::onEnable() {
    platform::Camera* camera = engine().mainCamera();
    _mainCameraTransform = camera ? &camera->object() : nullptr;
    _transform = &object();
    _characterController = getComponent<platform::CharacterController>();
    _rigidbody = getComponent<platform::Rigidbody>();
}

void PlayerController::start() {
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
    HideInvisiblePower();

    platform::Trace& trace = engine().trace();
    if (trace.enabled()) {
        platform::Ref<PlayerController> self(this);
        auto read = [self](int PlayerController::*field) {
            return [self, field]() -> nlohmann::json {
                if (PlayerController* p = self.get()) return p->*field;
                return nullptr;
            };
        };
        trace.unwatch("player.");
        trace.watch("player.mPlayerHealth", read(&PlayerController::mPlayerHealth));
        trace.watch("player.mPlayerTorchFuel", read(&PlayerController::mPlayerTorchFuel));
        trace.watch("player.mVisibilityCounter", read(&PlayerController::mVisibilityCounter));
    }

    Object* marker = nullptr;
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
    pulse.value = platform::PartialVec3::of(Vec3(scale.x + 5, scale.y + 5, scale.z));
    pulse.duration = 0.8f;
    pulse.loop = platform::LoopType::Loop;
    engine().tweens().scaleFrom(*marker, std::move(pulse));
}

void PlayerController::update() {
    if (isDeath) return;
    checkKillQuota();

    const platform::Input& input = engine().input();
    const Vec3 stick(input.axis("Horizontal"), input.axis("Vertical"), 0.f);
    Vec3 direction(0.f);
    if (glm::dot(stick, stick) > 0.1f) {
        // A camera that came into the scene after the explorer is taken when it is first needed.
        if (!_mainCameraTransform)
            if (platform::Camera* main = engine().mainCamera()) _mainCameraTransform = &main->object();
        Object* camera = _mainCameraTransform.get();
        direction = camera ? camera->transformDirection(stick) : stick;
        direction.y = 0.f;
        const float length = glm::length(direction);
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
    if (!isWalking) playSound(kFootStepSound);
    isWalking = true;
    isRunning = false;
    speed = Walk_Speed;
    crossFade(mAnimation, "Keth_Walk");
}

void PlayerController::WalkingAndRuning() {
    if (isDeath || isComboAttack) return;
    if (isWalking && !isRunning) playSound(kRunningFootStepSound);
    isWalking = true;
    isRunning = true;
    speed = Run_Speed;
    crossFade(mAnimation, "Keth_Run");
}

void PlayerController::StopWalkingAndRunning() {
    if (isDeath) return;
    if (isWalking || isRunning) playSound(kStopEffectsSound);
    speed = Walk_Speed;
    isWalking = false;
    isRunning = false;
    Idle();
}

void PlayerController::Idle() {
    const int r = engine().random().range(0, 10000);
    crossFade(mAnimation, r % 2 != 0 ? "Keth_Idle_Long" : "Keth_Idle");
}

void PlayerController::Jumping() {
    if (isJumping || isDeath) return;
    isJumping = true;
    crossFade(mAnimation, "Player_Jump");
    startSequence(ResetJumpingStatus());
}

Sequence PlayerController::ResetJumpingStatus() {
    co_await jumpingWait;
    isJumping = false;
    // A jump that ends after the death blow must leave the death pose alone.
    if (isDeath) co_return;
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

Sequence PlayerController::CheckComboAttack() {
    isComboAttack = true;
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

Sequence PlayerController::PlayerChangeWeapon() {
    crossFade(mAnimation, "Weapon_Switch");
    co_await platform::waitSeconds(kWeaponSwitchTime);
    size_t hidden = 0;
    for (size_t i = 0; i < mWeapons.size(); ++i) {
        Object* weapon = mWeapons[i].get();
        const bool chosen = static_cast<int>(i) == GameConstants::currentWeapon &&
                            i < GameConstants::unlockedWeapons.size() && GameConstants::unlockedWeapons[i];
        if (chosen) {
            playSound(kSwordOutSound);
            if (weapon) weapon->setActive(true);
            isWeaponAttached = true;
        } else {
            if (weapon) weapon->setActive(false);
            ++hidden;
        }
    }
    if (hidden == mWeapons.size()) isWeaponAttached = false;
}

void PlayerController::GotHitting(int pAttack) {
    if (isGotHitting || isDeath) return;
    isGotHitting = true;
    isWalking = false;
    isRunning = false;
    crossFade(mAnimation, "Keth_GotHit");
    playSound(GameConstants::currentPlayer == 1 ? kGotHitFemaleSound : kGotHitSound);
    startSequence(StopGotHitting());
    mPlayerHealth -= pAttack;
    if (mPlayerHealth <= 0) {
        GameConstants::currentGameState = GameConstants::Level_Failed;
        Death();
    }
}

Sequence PlayerController::StopGotHitting() {
    co_await mBloodParticalDelay;
    co_await mGotHittingDelay;
    isGotHitting = false;
    playVoiceOver(kPlayerHurtVoice);
}

void PlayerController::Death() {
    // Dying is once per level: a second call would report the failure to the level interface again.
    if (isDeath) return;
    if (isWalking || isRunning) StopWalkingAndRunning();
    isDeath = true;
    isGotHitting = false;
    crossFade(mAnimation, "Keth_Death");
    playSound(GameConstants::currentPlayer == 1 ? kFemaleDeathSound : kMaleDeathSound);
    engine().trace().record(GameEvents::kGame, [&] {
        return nlohmann::json{
            {"event", GameEvents::kPlayerDeath.name}, {"health", mPlayerHealth}, {"fuel", mPlayerTorchFuel}};
    });
    for (Object* enemy : engine().findAllTagged("Enemy")) {
        if (EnemyAI* ai = enemy->getComponent<EnemyAI>()) {
            ai->isPlayerDied = true;
            ai->goBackToInitialPosition();
        }
    }
    if (LevelEvents* events = mLevelEvents.get()) events->explorerDied();
}

// ---------------------------------------------------------------------------------------------------
// Torch and invisibility

void PlayerController::setTorchLight(float intensity) {
    Object* torch = mTorch.get();
    Object* holder = torch ? torch->child(0) : nullptr;
    platform::Light* light = holder ? holder->getComponent<platform::Light>() : nullptr;
    if (light) light->intensity = std::max(intensity, 0.f);
}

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

void PlayerController::onEnterTrigger(platform::Collider& other) {
    if (isDeath) return;
    Object& item = other.object();
    const std::string& tag = item.tag();
    platform::Engine& eng = engine();

    if (tag == "Merchant" && !isMerchantAppear) {
        isMerchantAppear = true;
        if (LevelEvents* events = mLevelEvents.get()) events->merchantMet(item);
        return;
    }
    if (tag == "Enemy" && isComboAttack) {
        if (EnemyAI* enemy = item.getComponent<EnemyAI>()) enemy->GotHit();
        return;
    }
    if (tag == "Coffin") {
        if (auto* box = item.getComponent<platform::BoxCollider>()) box->setEnabled(false);
        if (auto* sphere = item.getComponent<platform::SphereCollider>()) sphere->setEnabled(false);
        if (StoneCoffin* coffin = item.getComponent<StoneCoffin>()) coffin->ShowOpenCoffinAnimation();
        return;
    }
    if (tag == "MagicBall") {
        FireGreenBall::trace(item, "hit");
        eng.destroy(item);
        GotHitting(GameConstants::Enemey_Green_Ball_Power);
        return;
    }
    if (tag == "Enemy" && item.name() == "Hag") {
        EnemyAI* witch = item.getComponent<EnemyAI>();
        if (witch && !witch->isDied) ChangeEnemyPosition(item);
        return;
    }

    const std::string name = item.name();  // the item is gone once destroyed
    auto picked = [&](const char* what) {
        engine().trace().record(GameEvents::kGame, [&] {
            return nlohmann::json{{"event", GameEvents::kPickup.name}, {"tag", what}, {"name", name}};
        });
    };
    if (tag == "Coin") {
        eng.destroy(item);
        playSound(kCoinPickSound);
        Purse::add(GameConstants::collectCoinsInLevel, kCoinValue);
        picked("Coin");
        checkCoinsAndGemsCompletion();
        return;
    }
    if (tag == "Gem") {
        eng.destroy(item);
        playSound(kCoinPickSound);
        Purse::add(GameConstants::collectGemsInLevel, 1);
        picked("Gem");
        checkCoinsAndGemsCompletion();
        return;
    }
    if (tag == "Key" || tag == "Mask" || tag == "Scroll" || tag == "TreasureChest") {
        playSound(kTreasureCollectionSound);
        Object* model = item.child(0);
        if (AnimationPlayer* animation = model ? model->getComponent<AnimationPlayer>() : nullptr)
            animation->crossFade("Activate");
        const std::string what = tag;
        eng.destroy(item);
        --mExtraItemsCount;
        picked(what.c_str());
        checkTreasureCompletion();
        playVoiceOver(kPlayerPicksItemVoice);
        return;
    }
    if (tag == "Potion") {
        eng.destroy(item);
        playSound(kItemsDroppedSound);
        picked("Potion");
        const int full = fullHealth();
        if (carriesAmount(name)) {
            int percent = 0;
            if (!readAmountSuffix(name, percent)) return;
            mPlayerHealth = std::min(mPlayerHealth + percent * full / 100, full);
        } else {
            mPlayerHealth = full;
        }
        playVoiceOver(kPlayerPicksItemVoice);
        return;
    }
    if (tag == "BerserkerDoll") {
        eng.destroy(item);
        playSound(kVisibilityPickSound);
        picked("BerserkerDoll");
        if (carriesAmount(name)) {
            int seconds = 0;
            if (!readAmountSuffix(name, seconds)) return;
            mVisibilityCounter = seconds;
        } else {
            mVisibilityCounter = GameConstants::Default_Invisible_Power_Time;
        }
        if (LevelEvents* events = mLevelEvents.get()) events->invisibilityPicked(mVisibilityCounter);
        showInvisiblePower();
        playVoiceOver(kPlayerPicksItemVoice);
        return;
    }
    if (tag == "TorchPickUp") {
        eng.destroy(item);
        playSound(kItemsDroppedSound);
        picked("TorchPickUp");
        const int full = fullFuel();
        if (carriesAmount(name)) {
            int percent = 0;
            if (!readAmountSuffix(name, percent)) return;
            setPlayerTorchFuel(std::min(mPlayerTorchFuel + percent * full / 100, full));
        } else {
            setPlayerTorchFuel(full);
        }
        playVoiceOver(kPlayerPicksItemVoice);
        return;
    }
}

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
    if (!chest || chest->isExtraItemsExist) return;
    if (GameConstants::collectCoinsInLevel / 100 >= chest->coinsHold &&
        GameConstants::collectGemsInLevel >= chest->gemsHold)
        reportLevelComplete();
}

void PlayerController::checkTreasureCompletion() {
    const Chest* chest = mChest.get();
    if (mExtraItemsCount <= 0 && chest && chest->isExtraItemsExist) reportLevelComplete();
}

Sequence PlayerController::showLevelCompleteStatus() {
    Object* chestObject = engine().findTagged("Chest");
    if (!chestObject) co_return;
    if (auto* animation = chestObject->getComponentInChildren<AnimationPlayer>())
        animation->crossFade("Activate");
    mChest = chestObject->getComponent<Chest>();
    engine().trace().record(GameEvents::kGame, [&] {
        return nlohmann::json{{"event", GameEvents::kChestOpening.name}};
    });
    co_await platform::waitSeconds(kChestOpeningTime);
    Chest* chest = mChest.get();
    if (!chest) co_return;
    if (Object* lid = chest->object().child(1)) lid->setActive(true);
    chest->GiveCoinsGems(&object());
}

void PlayerController::ChangeEnemyPosition(Object& pEnemy) {
    EnemyAI* enemy = pEnemy.getComponent<EnemyAI>();
    if (!enemy) return;
    if (enemy->enemyDisappearCounter <= 0) {
        if (auto* box = pEnemy.getComponent<platform::BoxCollider>()) box->setEnabled(false);
        return;
    }
    --enemy->enemyDisappearCounter;
    pEnemy.setActive(false);
    startSequence(ChangePoistion(&pEnemy));
}

Sequence PlayerController::ChangePoistion(Transform pEnemy) {
    co_await mChangePositionDelay;
    const int r = engine().random().range(0, 10000);
    Object* enemy = pEnemy.get();
    if (!enemy) co_return;  // removed while away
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
    playSound(kVisibilityPickSound);
    enemy->setActive(true);
}
