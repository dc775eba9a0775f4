/*
 * Drives an enemy from its first placing to its removal. Two flows run side by side: physicsStep()
 * moves it along its waypoints or after the player, and a sequence that restarts itself makes the
 * timed attacks. They meet in shared flags: isAlwaysTracking means chase, isStartTracking marks
 * travel, and isGotHitted and isDied hold attacks back. GotHit() turns a patrolling enemy into a
 * chaser and, once health runs out, starts the loot and the delayed removal. onCreate() must find
 * the agent and the animation player first, since movement does nothing without them.
 */
#include "actors/EnemyAI.h"

#include "actors/FireGreenBall.h"
#include "actors/PlayerController.h"
#include "audio/SoundManager.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Trace.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/tween/Tweens.h"
#include "presentation/ShakeCamera.h"
#include "state/GameConstants.h"
#include "state/GameEvents.h"
#include "state/GameTags.h"

using platform::Object;
using platform::Vec3;

namespace {

// Per-kind numbers; kinds outside 0..3 have none.
struct Kind {
    float patrolSpeed;
    float fastSpeed;
    // Seconds waited before each timed attack is considered.
    float attackPeriod;
    float hitRecovery;  // after the first 0.3 s
};
// Indexed by enemyType, so the order of the rows matters. Kind 2 is the one that chases faster
// than it patrols, 3 against 1.
constexpr Kind kKinds[4] = {
    {3, 3, 2.625f, 0.825f},
    {1, 1, 2.292f, 0.825f},
    {1, 3, 1.875f, 0.742f},
    {1, 1, 5.167f, 0.825f},
};
// Null for an unknown kind tells the setters below to leave the component's own values as they
// are.
const Kind* kindOf(int enemyType) {
    return enemyType >= 0 && enemyType < 4 ? &kKinds[enemyType] : nullptr;
}

bool playerInvisible() {
    return GameConstants::isPlayerUseInvisiblePower;
}
bool gamePaused() {
    return GameConstants::currentGameState == GameConstants::Level_Paused;
}

// Loot lands 3 units above the enemy, on one corner of a 1 x 1 square.
void scatter(Object& original, Vec3 from) {
    platform::Engine& e = platform::engine();
    int rx = e.random().range(0, 1000);
    int rz = e.random().range(0, 1000);
    Object& copy = e.instantiate(original, from, platform::identityRotation());
    platform::TweenArgs args;
    // The remainder is 0 or 1: draws of 7 and 4 from (2, 0, 5) give a landing point of (3, 3, 5).
    args.value = platform::PartialVec3::of(Vec3(from.x + rx % 2, from.y + 3, from.z + rz % 2));
    args.duration = 2.5f;
    e.tweens().moveTo(copy, std::move(args));
}

}  // namespace

EnemyAI::EnemyAI() {
    // Patrol() adds up physicsStepSeconds() for its waiting time, so it has to run on this tick.
    setTicks(platform::tick::kPhysicsStep);
}

void EnemyAI::visitRefs(platform::RefVisitor& visitor) {
    visitor(mExtraIteams);
    visitor(coin);
    visitor(gem);
    visitor(patrolWayPoints);
    visitor(mPlayer);
    visitor(nav);
    visitor(mAnimation);
    visitor(mGreenBallPosition);
    visitor(mGreenBallTrf);
    visitor(endingParticals);
}

// --- start-up -----------------------------------------------------------------------------------

void EnemyAI::onCreate() {
    Object& self = object();
    platform::NavAgent* agent = getComponent<platform::NavAgent>();
    if (!agent) return;  // a scene error: the enemy cannot move
    agent->warp(self.position());
    // With its own position as destination the agent has nowhere to go until a route is chosen
    // below.
    agent->setDestination(self.position());

    mPlayer = engine().findTagged(tags::Player);
    setPatrollingSpeed();

    // Set only once an agent is found; the other methods test nav and mAnimation to learn whether
    // creation got this far.
    nav = agent;
    Object* model = self.child(0);
    mAnimation = model ? model->getComponent<platform::AnimationPlayer>() : nullptr;
    if (!mAnimation) return;  // a scene error as well

    setEnemyGotHitDelayTime();

    // An enemy with a first waypoint is set up for movement and attacks at once. One without rises
    // or breaks out where it stands, and ShowEnemyActions() completes its set-up two seconds
    // later.
    if (!patrolWayPoints.empty() && patrolWayPoints[0]) {
        agent->speed = patrolSpeed;
        if (isAlwaysTracking) {
            if (mPlayer) agent->setDestination(mPlayer->localPosition());
        } else {
            InitAgent();
        }
        // A home is kept just for a lone waypoint, because goBackToInitialPosition() leaves
        // enemies with several on their round.
        if (patrolWayPoints.size() == 1) mInitialPosition = patrolWayPoints[0]->position();
        setEnemyAttackingDelayTime();
        startAttackCycle();
    } else {
        mInitialPosition = self.position();
        // The enemy becomes its own single waypoint, which also keeps the list from being empty
        // when Patrol() takes a remainder by its size.
        patrolWayPoints.assign(1, Transform(&self));
        mAnimation->crossFade(isInStandingCoffin ? mBreakAnimationName : mRiseAnimationName);
        // Holds physicsStep() back while the opening animation plays.
        isEnemyMoveInStart = false;
        startSequence(ShowEnemyActions());
    }
}

void EnemyAI::start() {
    // An explorer that comes later in the level's hierarchy than this enemy is not yet active when the
    // enemy is created; find it once more when the first frame starts.
    if (mPlayer || !nav || !mAnimation) return;
    mPlayer = engine().findTagged(tags::Player);
    if (mPlayer && isAlwaysTracking && isEnemyMoveInStart && !isDied)
        nav->setDestination(mPlayer->localPosition());
}

void EnemyAI::setPatrollingSpeed() {
    if (const Kind* k = kindOf(enemyType)) {
        patrolSpeed = k->patrolSpeed;
        fastSpeed = k->fastSpeed;
    }
}

void EnemyAI::setEnemyAttackingDelayTime() {
    if (const Kind* k = kindOf(enemyType)) mAttackingDelay = platform::Wait(k->attackPeriod);
}

void EnemyAI::setEnemyGotHitDelayTime() {
    // StopGotHitting() awaits both in turn, so kind 2 reels for 0.3 + 0.742 = 1.042 seconds.
    if (const Kind* k = kindOf(enemyType)) {
        mGotHitDelay = platform::Wait(k->hitRecovery);
        mBloodParticalDelay = platform::Wait(0.3f);
    }
}

void EnemyAI::InitAgent() {
    nav->speed = patrolSpeed;
    SetNextTarget();
}

void EnemyAI::SetNextTarget() {
    if (wayPointIndex < 0 || wayPointIndex >= static_cast<int>(patrolWayPoints.size())) return;
    Object* target = patrolWayPoints[static_cast<size_t>(wayPointIndex)].get();
    if (!target) return;  // a waypoint removed from the level
    nav->setDestination(target->position());
    // A lone waypoint gets a destination but no walk animation here, as there is no round to walk.
    if (isEnemyMoveInStart && patrolWayPoints.size() > 1 && patrolWayPoints[0]) {
        nav->speed = patrolSpeed;
        mAnimation->crossFade(mWalkAnimationName);
    }
}

platform::Sequence EnemyAI::ShowEnemyActions() {
    co_await platform::waitSeconds(2);
    if (patrolWayPoints.empty()) patrolWayPoints.resize(1);
    patrolWayPoints[0] = Transform(&object());
    nav->speed = patrolSpeed;
    if (isAlwaysTracking) {
        if (mPlayer) nav->setDestination(mPlayer->localPosition());
        isEnemyMoveInStart = true;
    } else {
        mAnimation->crossFade(mIdleAnimationName);
        // An enemy that does not track stays idle from here on, until GotHit() sets both
        // isAlwaysTracking and this flag.
        isEnemyMoveInStart = false;
    }
    setEnemyAttackingDelayTime();
    startAttackCycle();
}

// --- movement -------------------------------------------------------------------------------------

void EnemyAI::physicsStep() {
    if (isDied || !isEnemyMoveInStart) return;
    if (!nav || !mAnimation) return;
    if (gamePaused()) {
        // Once the idle animation plays, further paused steps end here and do not repeat the stop.
        if (mAnimation->isPlaying(mIdleAnimationName)) return;
        mAnimation->crossFade(mIdleAnimationName);
        nav->stop();
        isNavStopped = true;
        return;
    }
    // Resumes just the stop made by the pause, on the first step after it.
    if (isNavStopped) {
        nav->resume();
        isNavStopped = false;
    }
    Patrol();
}

void EnemyAI::Patrol() {
    platform::NavAgent& agent = *nav;
    platform::AnimationPlayer& animation = *mAnimation;
    // Ends the chase on every step once the player is dead. Raising isStartTracking leads the
    // travel branch below to its clearing case, so the run animation chosen by
    // goBackToInitialPosition() is not replaced by a walk.
    if (isPlayerDied) {
        isAlwaysTracking = false;
        isStartTracking = true;
    }

    // While a chaser is under way isStartTracking flips from step to step: a step that finds it
    // false aims, sets the speed and raises it, and the next one lowers it. The destination is
    // thus refreshed on every second step. A patrol with two or more waypoints flips it the same
    // way, with the walk animation.
    if (agent.remainingDistance() > agent.stoppingDistance) {
        if (isAlwaysTracking && !isStartTracking) {
            if (mPlayer) agent.setDestination(mPlayer->localPosition());
            isStartTracking = true;
            agent.speed = fastSpeed;
            animation.crossFade(mRunAnimationName);
        } else if (patrolWayPoints.size() < 2 || !patrolWayPoints[0] || isStartTracking) {
            isStartTracking = false;
        } else {
            isStartTracking = true;
            agent.speed = patrolSpeed;
            animation.crossFade(mWalkAnimationName);
        }
        return;
    }

    // A flag still raised from the journey marks a fresh arrival, which earns a new first attack
    // below.
    if (isStartTracking) {
        isStartTracking = false;
        mStartAttackingFirstTime = false;
    }
    if ((animation.isPlaying(mWalkAnimationName) || animation.isPlaying(mRunAnimationName)) &&
        !animation.isPlaying(mAttackAnimationName))
        animation.crossFade(mIdleAnimationName);

    if (!isAlwaysTracking) {
        waitAtTargetTimer += platform::gameTime().physicsStepSeconds();
        if (waitAtTargetTimer > atTargetWaitTime) {
            waitAtTargetTimer = 0;
            // Wraps round the list: with three waypoints, index 2 is followed by 0. With one, it
            // stays at 0.
            wayPointIndex = (wayPointIndex + 1) % static_cast<int>(patrolWayPoints.size());
            SetNextTarget();
        }
        return;
    }
    if (playerInvisible()) return;
    // Between attacks the enemy keeps facing and following the player; later attacks come from
    // StartAttackingOnPlayer().
    if (isDied || isStartTracking || isPlayerDied || isGotHitted ||
        animation.isPlaying(mAttackAnimationName) || mStartAttackingFirstTime) {
        if (mPlayer) {
            object().lookAt(mPlayer->position());
            agent.setDestination(mPlayer->localPosition());
        }
        return;
    }

    // The first attack on arrival.
    mStartAttackingFirstTime = true;
    animation.crossFade(mAttackAnimationName);
    if (!kindOf(enemyType)) return;
    playVoiceOver(enemyAttackVoice(enemyType));
    // Here the ball is told to do the delaying, since this method cannot wait; the attack sequence
    // waits by itself and passes false.
    if (enemyType == 1) launchGreenBall(true);
}

void EnemyAI::goBackToInitialPosition() {
    if (patrolWayPoints.size() > 1) return;
    // A body does not get up and run home.
    if (isDied || !nav || !mAnimation) return;
    nav->setDestination(mInitialPosition);
    object().lookAt(mInitialPosition);
    nav->speed = fastSpeed;
    mAnimation->crossFade(mRunAnimationName);
}

void EnemyAI::setPlayerDied() {
    isPlayerDied = true;
    goBackToInitialPosition();
}

// --- combat ---------------------------------------------------------------------------------------

void EnemyAI::onEnterTrigger(platform::Collider& other) {
    if (isDied || !other.object().compareTag(tags::Player)) return;
    if (!isAlwaysTracking || isStartTracking || isPlayerDied) return;
    // Contact hurts the player only while the attack animation plays; merely touching the enemy
    // costs nothing.
    if (!mAnimation || !mAnimation->isPlaying(mAttackAnimationName)) return;
    if (playerInvisible()) return;

    // The controller is looked for on the collider's owner first, then on the collider's own
    // object.
    PlayerController* player = other.owner().getComponent<PlayerController>();
    if (!player) player = other.object().getComponent<PlayerController>();
    if (!player) return;
    player->GotHitting(mHittingPower);
    if (enemyType == 3) {
        playSound(SoundEffect::HammerHit);
        if (platform::Camera* camera = engine().mainCamera())
            if (ShakeCamera* shake = camera->object().getComponent<ShakeCamera>()) shake->DoShake();
    }
}

// Leaves isStartTracking out on purpose of the caller, which uses it to choose between an attack
// on the spot and kind 2's throw from a distance.
bool EnemyAI::readyToAttack() const {
    return !isDied && isAlwaysTracking && !isPlayerDied && !isGotHitted && mAnimation &&
           !mAnimation->isPlaying(mAttackAnimationName) && !playerInvisible() && !gamePaused();
}

platform::Sequence EnemyAI::StartAttackingOnPlayer() {
    // Conditions are read after the wait, so what counts is the enemy's state when the period
    // ends.
    co_await mAttackingDelay;
    if (readyToAttack() && !isStartTracking) {
        mAnimation->crossFade(mAttackAnimationName);
        if (kindOf(enemyType)) {
            playVoiceOver(enemyAttackVoice(enemyType));
            if (enemyType == 1) {
                co_await mGreenBallDelay;
                launchGreenBall(false);
            }
        }
    } else if (readyToAttack() && isStartTracking && enemyType == 2) {
        Object* launchPoint = mGreenBallPosition.get();
        // Held as a Ref and tested again after each wait, because the light may be gone by then.
        platform::Ref<platform::Light> light =
            launchPoint ? launchPoint->getComponent<platform::Light>() : nullptr;
        if (light) light->range = 0;
        float counter = 0;
        // Widens the light in steps of 0.01 up to about 0.4, with one mLightGlowDelay between
        // steps, as a warning before the throw.
        for (;;) {
            counter += 0.01f;
            if (counter > 0.4f) break;
            if (light) light->range = counter;
            co_await mLightGlowDelay;
        }
        if (light) {
            light->range = 0.4f;
            light->intensity = 10;
        }
        launchGreenBall(false);
        co_await mLightIntensityGlowDelay;
        if (light) {
            light->range = 0.22f;
            light->intensity = 1;
        }
    }
    // Reached whether or not an attack was made, so an enemy that was paused, reeling or out of
    // reach gets another chance after the next period.
    startAttackCycle();
}

// Both start-up paths call setEnemyAttackingDelayTime() first, as the new sequence begins by
// awaiting mAttackingDelay.
void EnemyAI::startAttackCycle() {
    startSequence(StartAttackingOnPlayer());
}

void EnemyAI::launchGreenBall(bool pDelayRequired) {
    if (!mGreenBallTrf || !mGreenBallPosition) return;  // kinds 1 and 2 need both in the level
    Object& ball =
        engine().instantiate(*mGreenBallTrf, mGreenBallPosition->position(), platform::identityRotation());
    if (FireGreenBall* flight = ball.getComponent<FireGreenBall>()) {
        flight->mPlayerRef = mPlayer;
        flight->isDelayRequired = pDelayRequired;
    }
    FireGreenBall::trace(ball, "launched", object().name());
}

void EnemyAI::GotHit() {
    // Hits that land while the enemy still reels from the last one cost no health.
    if (isGotHitted || isDied) return;
    isGotHitted = true;
    // A hit wakes any enemy that was not chasing, including one left idle after its opening
    // animation.
    if (!isAlwaysTracking) {
        isAlwaysTracking = true;
        isEnemyMoveInStart = true;
    }
    startSequence(StopGotHitting());
    playSound(enemyType == 1 ? SoundEffect::GotHitFemale : SoundEffect::GotHit);
    if (mAnimation) mAnimation->crossFade(mPlayerGotHitAnimationName);

    const int weapon = GameConstants::currentWeapon;
    const bool armed = weapon >= 0 && weapon < static_cast<int>(GameConstants::weaponPowers.size());
    // A weapon index outside the table costs 5: health 12 drops to 7 and the enemy lives, while
    // health 5 drops to 0 and it dies.
    enemyHealth -= armed ? GameConstants::weaponPowers[static_cast<size_t>(weapon)] : 5;
    if (enemyHealth > 0) return;

    isGotHitted = false;
    isDied = true;
    // The agent would carry the body on to its last destination; a body stays where it fell.
    if (nav) nav->stop();
    engine().trace().record(GameEvents::kEnemy, [&] {
        return nlohmann::json{{"object", object().name()}, {"stage", "died"}, {"enemyKind", enemyType}};
    });
    const int r = engine().random().range(0, 10000);
    // The draw's parity picks the animation: 137 plays mDeath01AnimationName, 138 the other.
    if (mAnimation) mAnimation->crossFade(r % 2 == 1 ? mDeath01AnimationName : mDeath02AnimationName);
    switch (enemyType) {
        case 0:
            playSound(SoundEffect::EnemyDeath1);
            break;
        case 1:
            playSound(SoundEffect::FemaleDeath);
            break;
        case 2:
            playSound(SoundEffect::EnemyDeath3);
            break;
        default:
            break;
    }
    // Switches off the launch point along with any light it carries, which could otherwise go on
    // glowing beside the body.
    if ((enemyType == 1 || enemyType == 2) && mGreenBallPosition) mGreenBallPosition->setActive(false);
    GiveCoinsGems();
}

platform::Sequence EnemyAI::StopGotHitting() {
    co_await mBloodParticalDelay;
    co_await mGotHitDelay;
    isGotHitted = false;
}

void EnemyAI::onDisable() {
    // The hit reaction's sequence ends with the object; so does the reaction, or an enemy that
    // vanishes while reeling would ignore every hit after it comes back.
    isGotHitted = false;
}

// --- death, loot and the body -------------------------------------------------------------------

void EnemyAI::GiveCoinsGems() {
    // Read once, so the coins and gems all start from the same point; each then draws its own
    // corner.
    const Vec3 at = object().position();
    if (Object* template_ = coin.get())
        for (int i = 0; i < coinsHold; ++i) scatter(*template_, at);
    if (Object* template_ = gem.get())
        for (int i = 0; i < gemsHold; ++i) scatter(*template_, at);
    startSequence(showExtraItems());
}

platform::Sequence EnemyAI::showExtraItems() {
    // The body lies for five seconds before the extra items appear and it is removed.
    co_await platform::waitSeconds(5);
    if (isExtraItemsExist) {
        if (PlayerController* player = mPlayer ? mPlayer->getComponent<PlayerController>() : nullptr)
            player->setExtraItemCount(static_cast<int>(mExtraIteams.size()));
        const Vec3 at = object().position();
        for (const Transform& item : mExtraIteams)
            if (item) scatter(*item, at);
    }
    DisappearEnemyBody();
}

void EnemyAI::DisappearEnemyBody() {
    // The kill counts at removal, not at the fatal hit, so the total rises about five seconds
    // after the death.
    GameConstants::totalEnemiesKilledInCurrentLevel += 1;
    engine().trace().record(GameEvents::kEnemy, [&] {
        return nlohmann::json{{"object", object().name()},
                              {"stage", "removed"},
                              {"kills", GameConstants::totalEnemiesKilledInCurrentLevel}};
    });
    if (endingParticals)
        engine().instantiate(*endingParticals, object().position(), platform::identityRotation());
    // Comes last because the trace and the ending effect above still read this object's name and
    // position.
    engine().destroy(object());
}
