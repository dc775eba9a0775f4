// The behaviour of every enemy in a level (mummies, witches and the two creatures): patrol along its
// waypoints or rise out of a coffin, pursuit of the explorer, the attack cycles of each kind, the
// damage it deals on contact and takes from combos, its hit reaction, death, loot and body removal.
// The object carries a NavAgent, a collider and this component and is tagged "Enemy"; its first child
// carries the AnimationPlayer with the enemy's clips.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"
#include "state/ClipNames.h"

namespace platform {
class AnimationPlayer;
class NavAgent;
class Collider;
class Object;
}  // namespace platform

class EnemyAI : public platform::ComponentOf<EnemyAI> {
  public:
    using Transform = platform::ObjectRef;

    // Loot, set in the level.
    bool isExtraItemsExist = false;
    std::vector<Transform> mExtraIteams;
    int coinsHold = 0;
    int gemsHold = 0;
    Transform coin;
    Transform gem;
    int enemyType = 0;

  private:
    float patrolSpeed = 2;
    float atTargetWaitTime = 1;

  public:
    int enemyDisappearCounter = 3;
    std::vector<Transform> patrolWayPoints;
    Transform mPlayer;
    int mHittingPower = 10;
    platform::Ref<platform::NavAgent> nav;
    platform::Ref<platform::AnimationPlayer> mAnimation;
    int wayPointIndex = 0;
    bool isAlwaysTracking = false;
    int enemyHealth = 0;
    bool isInStandingCoffin = false;

  private:
    bool isStartTracking = false;

  public:
    bool isDied = false;

  protected:
    float fastSpeed = 0;

  private:
    float waitAtTargetTimer = 0;

  public:
    // The explorer's death sets it on every enemy.
    bool isPlayerDied = false;

  private:
    platform::Wait mAttackingDelay;
    platform::Wait mGotHitDelay;
    platform::Wait mBloodParticalDelay;
    bool isEnemyMoveInStart = true;

  public:
    std::string mIdleAnimationName = clips::enemy::Idle;
    std::string mRunAnimationName = clips::enemy::Run;
    std::string mWalkAnimationName = clips::enemy::Run;
    std::string mAttackAnimationName = clips::enemy::Attack;
    std::string mDeath01AnimationName = clips::enemy::Death1;
    std::string mDeath02AnimationName = clips::enemy::Death2;
    std::string mBreakAnimationName = clips::enemy::Break;
    std::string mRiseAnimationName = clips::enemy::Rise;
    std::string mPlayerGotHitAnimationName = clips::enemy::GotHit;
    Transform mGreenBallPosition;
    Transform mGreenBallTrf;

  private:
    bool mStartAttackingFirstTime = false;
    platform::Vec3 mInitialPosition{0, 0, 0};
    bool isGotHitted = false;
    platform::Wait mLightGlowDelay{0.001f};
    platform::Wait mLightIntensityGlowDelay{0.25f};
    platform::Wait mGreenBallDelay{0.7f};
    bool isNavStopped = false;

  public:
    Transform endingParticals;

    EnemyAI();

    // Take one strike of the explorer's combo.
    void GotHit();
    // The explorer has died: stop pursuing and, for an enemy from a coffin, run back to where it stood.
    void setPlayerDied();
    void goBackToInitialPosition();
    // Remove the dead body and count the kill.
    void DisappearEnemyBody();
    // Scatter the coins and gems at the death blow; the extra items follow with the body's removal.
    void GiveCoinsGems();

    void onCreate() override;
    void start() override;
    void physicsStep() override;
    void onDisable() override;
    void onEnterTrigger(platform::Collider& other) override;
    void visitRefs(platform::RefVisitor& visitor) override;

  private:
    friend struct EnemyAIInspector;  // tests read the private state

    void InitAgent();
    void SetNextTarget();
    void setPatrollingSpeed();
    void setEnemyAttackingDelayTime();
    void setEnemyGotHitDelayTime();
    void Patrol();
    bool readyToAttack() const;
    // Each cycle starts a fresh one as it ends.
    void startAttackCycle();
    void launchGreenBall(bool pDelayRequired);
    platform::Sequence ShowEnemyActions();
    platform::Sequence StartAttackingOnPlayer();
    platform::Sequence StopGotHitting();
    platform::Sequence showExtraItems();
};
