// A tiny level for the explorer's tests: a main camera behind and above the explorer, a sound manager
// so that sound requests reach the trace, a level interface tagged "HUD" with the objects the player
// touches, and the explorer built the way a level builds one: named and tagged "Player", a controller,
// a kinematic body and a trigger capsule; child 0 the model with its clips and a fist that the strike
// clips swing; child 1 the torch (light on its child 0, a flame beside it); child 2 the map marker;
// three weapon models in the hand; two body materials.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/Chest.h"
#include "actors/EnemyAI.h"
#include "actors/PlayerController.h"
#include "actors/PlayerJoystickLink.h"
#include "audio/SoundManager.h"
#include "hud/HUD.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"
#include "support/GameTestScene.h"

namespace player_test {

using namespace platform;

// One fixed step per frame.
using test_support::kFrame;

// The explorer's clips with lengths that fit the rules: each strike swings the fist out and back, the
// hit and the death hold their last pose.
inline void addExplorerClips(AnimationPlayer& animation) {
    test_support::addClips(animation, {{"Keth_Idle", 2.f, WrapMode::Loop},
                                       {"Keth_Idle_Long", 4.f, WrapMode::Loop},
                                       {"Keth_Walk", 1.f, WrapMode::Loop},
                                       {"Keth_Run", 0.7f, WrapMode::Loop},
                                       {"Player_Jump", 0.833f, WrapMode::ClampForever},
                                       {"Weapon_Switch", 0.6f, WrapMode::ClampForever},
                                       {"Keth_GotHit", 1.117f, WrapMode::ClampForever},
                                       {"Keth_Death", 2.f, WrapMode::ClampForever}});
    for (const test_support::ClipShape& strike :
         {test_support::ClipShape{"Armed_Attack_A", 0.792f, WrapMode::ClampForever},
          {"Armed_Attack_B", 0.792f, WrapMode::ClampForever},
          {"Armed_Attack_C", 1.028f, WrapMode::ClampForever},
          {"Unarmed_Attack_A", 0.583f, WrapMode::ClampForever},
          {"Unarmed_Attack_B", 0.583f, WrapMode::ClampForever},
          {"Unarmed_Attack_C", 0.583f, WrapMode::ClampForever}})
        animation.addClip(test_support::swingClip(strike, "Fist", {0.3f, 1.2f, 0.2f}, {0.3f, 1.2f, 1.1f}));
}

struct Explorer {
    Object* object = nullptr;
    PlayerController* player = nullptr;
    AnimationPlayer* animation = nullptr;
    Object* torch = nullptr;
    Light* light = nullptr;
    Object* flame = nullptr;
    Object* marker = nullptr;
    std::vector<Object*> weapons;
    std::vector<MaterialRef> body;
};

struct ExplorerOptions {
    Vec3 at{0, 0, 0};
    bool marker = true;
    bool materials = true;
};

class PlayerScene : public test_support::GameTestScene {
  public:
    Object* camera = nullptr;
    Object* hudObject = nullptr;
    HUD* hud = nullptr;
    Slider* visibilityBar = nullptr;
    Joystick* joystick = nullptr;

    PlayerScene() : GameTestScene({.frameTime = kFrame}) {
        addSoundManager();
        // Behind and above the explorer, looking down at it.
        camera = &addMainCamera();
        camera->setPosition({0, 8, -8});
        camera->lookAt({0, 0, 0});
        buildInterface();
    }

    // The level interface with the objects the explorer's rules reach; its dialogs start hidden.
    void buildInterface() {
        Object& root = engine.createObject("HUD", nullptr, false);
        root.setTag(tags::HUD);
        root.addComponent<Canvas>();
        hud = &root.addComponent<HUD>();
        auto dialog = [&](const char* name, bool shown) { return &panel(name, root, shown); };
        hud->mHUDMenu = dialog("HUDMenu", true);
        hud->mMap = dialog("Map", true);
        hud->mLevelCompleteMenu = dialog("LevelCompleteMenu", false);
        hud->mLevelFailMenu = dialog("LevelFailMenu", false);
        hud->mStoreMenu = dialog("StoreMenu", false);
        hud->mNextLevelBtn = dialog("NextLevelBtn", true);
        hud->mRateUsMenu = dialog("RateUsMenu", false);
        hud->mPlayerHealthBar = dialog("HealthBar", true);
        hud->mPlayerHealthBar->addComponent<Slider>();
        hud->mPlayerTorch = dialog("TorchBar", true);
        hud->mPlayerTorch->addComponent<Slider>();
        Object* bar = dialog("VisibilityBar", false);
        visibilityBar = &bar->addComponent<Slider>();
        hud->mPlayerVisibilityCounter = bar;
        Object* stick = dialog("JoyStick", true);
        hud->mJoyStick = stick;
        joystick = &stick->addComponent<Joystick>();
        stick->addComponent<PlayerJoystickLink>();
        hudObject = &root;
        root.setActive(true);
    }

    Explorer explorer(ExplorerOptions options = {}) {
        Explorer e;
        Object& o = engine.createObject("Player", nullptr, false);
        o.setTag(tags::Player);
        o.setPosition(options.at);
        o.addComponent<CharacterController>().center = {0, 1, 0};
        o.addComponent<Rigidbody>().kinematic = true;
        o.addComponent<CapsuleCollider>(0.4f, 1.8f, true).center = {0, 0.9f, 0};

        Object& model = engine.createObject("Model", &o);
        e.animation = &model.addComponent<AnimationPlayer>();
        addExplorerClips(*e.animation);
        e.animation->playOnEnable = "Keth_Idle";
        Object& fist = engine.createObject("Fist", &model);
        fist.setLocalPosition({0.3f, 1.2f, 0.2f});
        fist.addComponent<SphereCollider>(0.2f, true);
        for (int i = 0; i < 3; ++i) {
            Object& weapon = engine.createObject("Weapon" + std::to_string(i), &fist);
            weapon.setActive(false);
            e.weapons.push_back(&weapon);
        }

        Object& torch = engine.createObject("Torch", &o);
        Object& light = engine.createObject("TorchLight", &torch);
        e.light = &light.addComponent<Light>(Light::Kind::Point, Color{1, 0.6f, 0.3f, 1}, 3.8f, 8.f);
        e.flame = &engine.createObject("Flame", &torch);
        e.torch = &torch;
        if (options.marker) e.marker = &engine.createObject("MapArrow_green", &o);

        PlayerController& player = o.addComponent<PlayerController>();
        player.mTorch = &torch;
        player.mLevelEvents = hud;
        for (Object* w : e.weapons) player.mWeapons.push_back(w);
        if (options.materials) {
            e.body = {Material::create({0.8f, 0.6f, 0.4f, 1}), Material::create({0.3f, 0.3f, 0.5f, 1})};
            player.mPlayerBodyParts = e.body;
        }
        e.object = &o;
        e.player = &player;
        o.setActive(true);
        return e;
    }

    // The level's chest, tagged "Chest": child 0 its model with the opening clip, child 1 the open lid.
    Chest& chest(int coins, int gems, bool extraItems = false) {
        Object& o = engine.createObject("Chest", nullptr, false);
        o.setTag(tags::Chest);
        o.setPosition({6, 0, 6});
        Object& model = engine.createObject("ChestModel", &o);
        model.addComponent<AnimationPlayer>().addClip(AnimationClip("Activate", 1.f, WrapMode::ClampForever));
        engine.createObject("Lid", &o).setActive(false);
        Chest& c = o.addComponent<Chest>();
        c.coinsHold = coins;
        c.gemsHold = gems;
        c.isExtraItemsExist = extraItems;
        o.setActive(true);
        return c;
    }

    // A thing the explorer can touch: a trigger sphere with a tag and a name, inactive until placed.
    Object& thing(const std::string& tag, const std::string& name, bool active = true) {
        Object& o = engine.createObject(name, nullptr, false);
        o.setTag(tags::named(engine, tag));
        o.addComponent<SphereCollider>(0.3f, true);
        if (active) o.setActive(true);
        return o;
    }
    // An enemy without legs: enough for the rules that touch it (its health, its vanishing).
    Object& enemy(const std::string& name, int health = 100, Vec3 at = {20, 0, 20}) {
        Object& o = engine.createObject(name, nullptr, false);
        o.setTag(tags::Enemy);
        o.setPosition(at);
        o.addComponent<BoxCollider>(Vec3(0.8f, 1.8f, 0.8f), false).center = {0, 0.9f, 0};
        o.addComponent<EnemyAI>().enemyHealth = health;
        o.setActive(true);
        return o;
    }
};

// The clip the explorer shows: the enabled clip with the most weight (ties go to the later one).
inline std::string shownClip(const AnimationPlayer& animation) {
    std::string name;
    float best = -1;
    for (const AnimationState& s : animation.states())
        if (s.enabled() && s.weight() >= best) {
            best = s.weight();
            name = s.name();
        }
    return name;
}

}  // namespace player_test
