// A tiny level for the enemy tests: the explorer (tag "Player"), enemies built as the level builds
// them (agent, body collider, model child with the clips and a claw that the attack clip swings),
// a sound manager so that sound requests reach the trace, and a main camera with a shake.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "actors/EnemyAI.h"
#include "actors/FireGreenBall.h"
#include "audio/SoundManager.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "presentation/ShakeCamera.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"
#include "support/GameTestScene.h"

// Reads and sets the enemy's private state.
struct EnemyAIInspector {
    static bool& isStartTracking(EnemyAI& e) { return e.isStartTracking; }
    static bool& mStartAttackingFirstTime(EnemyAI& e) { return e.mStartAttackingFirstTime; }
    static bool& isGotHitted(EnemyAI& e) { return e.isGotHitted; }
    static bool& isEnemyMoveInStart(EnemyAI& e) { return e.isEnemyMoveInStart; }
    static bool isNavStopped(const EnemyAI& e) { return e.isNavStopped; }
    static float patrolSpeed(const EnemyAI& e) { return e.patrolSpeed; }
    static float fastSpeed(const EnemyAI& e) { return e.fastSpeed; }
    static float attackingDelay(const EnemyAI& e) { return e.mAttackingDelay.seconds(); }
    static float gotHitDelay(const EnemyAI& e) { return e.mGotHitDelay.seconds(); }
    static float bloodDelay(const EnemyAI& e) { return e.mBloodParticalDelay.seconds(); }
    static platform::Vec3 initialPosition(const EnemyAI& e) { return e.mInitialPosition; }
};

namespace enemy_test {

using namespace platform;

// One fixed step per frame keeps the step parity of the movement logic easy to follow.
using test_support::kFrame;

// Lengths that make the rules work: the attack swings its claw out at 0.4 s and back by 1 s.
inline void addEnemyClips(AnimationPlayer& animation) {
    test_support::addClips(animation, {{"Mook_Idle", 1.f, WrapMode::Loop},
                                       {"Mook_Run", 0.8f, WrapMode::Loop},
                                       {"Mook_Walk", 1.f, WrapMode::Loop}});
    animation.addClip(
        test_support::swingClip({"Mook_Attack", 1.f, WrapMode::Once}, "Claw", {0, 1, 0}, {0, 1, 1.2f}));
    test_support::addClips(animation, {{"Mook_Death_1", 1.5f, WrapMode::ClampForever},
                                       {"Mook_Death_2", 1.5f, WrapMode::ClampForever},
                                       {"Break", 2.f, WrapMode::Once},
                                       {"Rise", 2.f, WrapMode::Once},
                                       {"Player_GotHit", 0.5f, WrapMode::Once}});
}

struct EnemySetup {
    int kind = 0;
    Vec3 at{0, 0, 0};
    bool tracking = false;
    std::vector<Vec3> waypoints{};  // empty: an enemy that comes out of a coffin
    int health = 100;
    float stoppingDistance = 1.5f;
    bool standingCoffin = false;
    bool withBall = false;  // a launch point (with a light) and the magic-ball template
    std::string walkClip = "Mook_Walk";
    std::string name = "Enemy";
    bool active = true;
};

struct Enemy {
    Object& object;
    EnemyAI& ai;
    NavAgent& agent;
    AnimationPlayer& animation;
    Object* launchPoint = nullptr;
};

class EnemyScene : public test_support::GameTestScene {
  public:
    EnemyScene() : GameTestScene({.frameTime = kFrame}) {
        addSoundManager();
        shake = &addMainCamera().addComponent<ShakeCamera>();
    }

    ShakeCamera* shake = nullptr;
    Object* playerObject = nullptr;

    // The explorer: a controller and its body capsule, feet at `at`.
    Object& player(Vec3 at = {0, 0, 0}) {
        Object& o = engine.createObject("Player");
        o.setTag(tags::Player);
        o.setPosition(at);
        o.addComponent<CharacterController>();
        auto& body = o.addComponent<CapsuleCollider>(0.4f, 1.8f, false);
        body.center = {0, 0.9f, 0};
        playerObject = &o;
        return o;
    }

    Object& waypoint(Vec3 at) {
        Object& o = engine.createObject("Waypoint");
        o.setPosition(at);
        return o;
    }

    Object& ballTemplate() {
        if (ball_) return *ball_;
        Object& t = engine.createTemplate("MagicBall");
        t.setTag(tags::MagicBall);
        t.addComponent<SphereCollider>(0.25f, true);
        t.addComponent<FireGreenBall>();
        ball_ = &t;
        return t;
    }

    Enemy enemy(const EnemySetup& setup) {
        Object& o = engine.createObject(setup.name, nullptr, false);
        o.setTag(tags::Enemy);
        o.setPosition(setup.at);
        // Enemies are placed facing the explorer, so that a strike on arrival swings towards him.
        if (playerObject) {
            Vec3 to = playerObject->position() - setup.at;
            to.y = 0;
            if (glm::length(to) > 1e-4f) o.setForward(to);
        }
        NavAgent& agent = o.addComponent<NavAgent>();
        agent.stoppingDistance = setup.stoppingDistance;
        agent.angularSpeed = NavAgent::kInstant;
        auto& body = o.addComponent<CapsuleCollider>(0.4f, 1.8f, true);
        body.center = {0, 0.9f, 0};
        EnemyAI& ai = o.addComponent<EnemyAI>();
        Object& model = engine.createObject("Model", &o);
        Object& claw = engine.createObject("Claw", &model);
        claw.setLocalPosition({0, 1, 0});
        claw.addComponent<SphereCollider>(0.2f, true);
        AnimationPlayer& animation = model.addComponent<AnimationPlayer>();
        addEnemyClips(animation);

        ai.enemyType = setup.kind;
        ai.isAlwaysTracking = setup.tracking;
        ai.enemyHealth = setup.health;
        ai.isInStandingCoffin = setup.standingCoffin;
        ai.mWalkAnimationName = setup.walkClip;
        for (Vec3 p : setup.waypoints) ai.patrolWayPoints.emplace_back(&waypoint(p));
        Object* launch = nullptr;
        if (setup.withBall) {
            launch = &engine.createObject("GreenBallPosition", &o);
            launch->setLocalPosition({0, 1.5f, 0.5f});
            launch->addComponent<Light>(Light::Kind::Point, Color{0.3f, 1, 0.3f, 1}, 1.f, 0.22f);
            ai.mGreenBallPosition = launch;
            ai.mGreenBallTrf = &ballTemplate();
        }
        if (setup.active) o.setActive(true);
        return {o, ai, agent, animation, launch};
    }

    size_t balls() const { return engine.findAllTagged(tags::MagicBall).size(); }

  private:
    Object* ball_ = nullptr;
};

}  // namespace enemy_test
