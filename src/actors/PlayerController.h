// The explorer the player steers through a level: walking and running under the joystick, jumping,
// the three-strike combo, weapons in the hand, hits and death, the torch and the invisibility power,
// everything the explorer touches and the two ways a level is won. The object is named "Player" and
// tagged "Player"; child 0 is the model with its AnimationPlayer.
#pragma once

#include <memory>
#include <vector>

#include "actors/LevelEvents.h"
#include "audio/SoundIds.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Tag.h"
#include "platform/render/Material.h"
#include "platform/sequence/Sequence.h"

namespace platform {
class AnimationPlayer;
class CharacterController;
class Collider;
class Rigidbody;
}  // namespace platform

class Chest;

class PlayerController : public platform::ComponentOf<PlayerController> {
  public:
    using Transform = platform::ObjectRef;

    // Fields in declared order. The scene sets the materials, the weapons and the torch.
    std::vector<platform::MaterialRef> mPlayerBodyParts;
    std::vector<Transform> mWeapons;
    Transform mTorch;
    int mPlayerHealth = 0;
    int mPlayerTorchFuel = 0;
    int mVisibilityCounter = 0;
    float Run_Speed = 4;
    float Walk_Speed = 2;
    float speed = 0;
    platform::Ref<platform::AnimationPlayer> mAnimation;
    bool isWalking = false;
    bool isRunning = false;
    bool isDeath = false;
    bool isJumping = false;
    bool isGotHitting = false;
    bool isWeaponAttached = false;
    int attackingCounter = 0;
    bool isComboAttack = false;
    platform::Wait comboWaitTime{0.2f};
    platform::Wait comboLightAttackWaitTime{0.792f};
    platform::Wait comboMediumAttackWaitTime{0.792f};
    platform::Wait comboHeavyAttackWaitTime{1.028f};
    platform::Wait comboLeftPunchAttackWaitTime{0.583f};
    platform::Wait comboRightPunchAttackWaitTime{0.583f};
    platform::Wait mChangePositionDelay{1.5f};
    platform::Wait mTorchAndVisiblityWait{1.f};
    platform::Wait mGotHittingDelay{1.117f};
    platform::Wait mBloodParticalDelay{0.3f};
    Transform _mainCameraTransform;
    Transform _transform;
    platform::Ref<platform::CharacterController> _characterController;
    platform::Ref<platform::Rigidbody> _rigidbody;
    int mExtraItemsCount = 0;
    bool isTorchLightDown = false;
    platform::Color mColor{0.3764706f, 0.3764706f, 0.3764706f, 0.19607843f};
    bool isLevelCompleted = false;
    bool isShowLevelCompleteDialog = false;
    bool isMerchantAppear = false;
    Transform mMapArrow;
    platform::Ref<Chest> mChest;
    platform::Wait jumpingWait{0.833f};
    // Who hears of the explorer's death, the level won, a merchant met and invisibility picked up: the
    // level interface, handed over where the level is built. Empty, nobody listens.
    platform::Ref<LevelEvents> mLevelEvents;

    // Full torch light, and the dimming step every tenth of a second.
    static constexpr float kTorchLightIntensity = 3.8f;
    static constexpr float kTorchLightDownStep = 0.2f;

    PlayerController();

    // Hands every explorer in `level` (a level's template or its copy) the listener of its events.
    static void reportLevelEventsTo(platform::Object& level, LevelEvents& events);

    // Movement.
    void Walking();
    void WalkingAndRuning();
    void StopWalkingAndRunning();
    void Idle();
    void Jumping();
    platform::Sequence ResetJumpingStatus();
    bool isPlayerRunning() const { return isRunning; }
    bool isPlayerWalking() const { return isWalking; }

    // Combat, weapons and damage.
    void Attacking();
    platform::Sequence CheckComboAttack();
    void ChangeWeapon();
    platform::Sequence PlayerChangeWeapon();
    void GotHitting(int pAttack);
    platform::Sequence StopGotHitting();
    void Death();
    int getPlayerHealth() const { return mPlayerHealth; }
    void setPlayerHealth(int pPlayerHealth) { mPlayerHealth = pPlayerHealth; }

    // Torch and invisibility.
    platform::Sequence TorchConsumer();
    platform::Sequence DownTorchLightEffect();
    void setPlayerTorchFuel(int pExtraFuel);
    int getPlayerTorchFuel() const { return mPlayerTorchFuel; }
    void showInvisiblePower();
    void HideInvisiblePower();
    platform::Sequence showPlayerInvisiblePower();
    void setVisibilityCounter(int pVisibilityCounter) { mVisibilityCounter = pVisibilityCounter; }
    int getVisibilityCounter() const { return mVisibilityCounter; }

    // Pick-ups and level completion.
    platform::Sequence showLevelCompleteStatus();
    void ChangeEnemyPosition(platform::Object& pEnemy);
    platform::Sequence ChangePoistion(Transform pEnemy);
    void setExtraItemCount(int pItemCount) { mExtraItemsCount = pItemCount; }
    void setMerchantAppear(bool pMerchantStatus) { isMerchantAppear = pMerchantStatus; }

    void onEnable() override;
    void start() override;
    void update() override;
    void onEnterTrigger(platform::Collider& other) override;
    void visitRefs(platform::RefVisitor& visitor) override;

  private:
    // One contact rule: a touched object with `tag` for which `guard` holds has `effect`
    // (onEnterTrigger lists the rules in the order they are tried).
    struct ContactRule {
        platform::Tag tag;
        bool (*guard)(const PlayerController&, const platform::Object&);
        void (PlayerController::*effect)(platform::Object&);
    };
    void meetMerchant(platform::Object& merchant);
    void strikeEnemy(platform::Object& enemy);
    void openCoffin(platform::Object& coffin);
    void takeMagicBall(platform::Object& ball);
    void touchWitch(platform::Object& enemy);
    void pickCoin(platform::Object& coin);
    void pickGem(platform::Object& gem);
    void pickTreasure(platform::Object& item);
    void drinkPotion(platform::Object& potion);
    void pickBerserkerDoll(platform::Object& doll);
    void pickTorch(platform::Object& torch);
    // Takes the pick-up away with its sound and traces it.
    void pickedUp(platform::Object& item, SoundEffect sound);

    void checkKillQuota();
    void checkCoinsAndGemsCompletion();
    void checkTreasureCompletion();
    void reportLevelComplete();
    void setTorchLight(float intensity);
    void playStrike(int strike, bool armed);
};
