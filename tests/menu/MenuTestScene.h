// A tiny home scene for the menu's tests: a sound manager so that sound requests reach the trace, the
// main camera with its SmoothFollowMainMenu and three viewpoints, a MainMenu with every panel it shows
// and hides (the store's as plain objects), the level grid in its fixed shape, and the two explorers on
// their navigation agents with MenuPlayerController and a hidden model that has the explorers' clips.
// Nothing is built until build(), so a test can set the saved progress and the shared state first.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "menu/MainMenu.h"
#include "menu/MenuPlayerController.h"
#include "menu/SmoothFollowMainMenu.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/input/Input.h"
#include "platform/nav/NavAgent.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "scenes/CharacterClips.h"
#include "state/GameConstants.h"
#include "support/GameTestScene.h"

namespace menu_test {

using namespace platform;

constexpr double kFrame = 0.02;  // one physics step per frame

class MenuScene : public test_support::GameTestScene {
  public:
    MainMenu* menu = nullptr;
    SmoothFollowMainMenu* camera = nullptr;
    Object* aim = nullptr;
    Object* players[2] = {nullptr, nullptr};
    Object* gridPages[2] = {nullptr, nullptr};
    std::vector<Object*> levelButtons;  // by level
    int loadingBuilds = 0;

    MenuScene() : GameTestScene({.frameTime = kFrame, .quietLog = true}) {
        // The loading screen only counts that it was built.
        engine.scenes().registerScene(GameConstants::Loading_Screen, [this](SceneBuild& build) {
            ++loadingBuilds;
            build.engine().createObject("LoadingScreen");
        });
    }

    void build() {
        addSoundManager();
        buildCamera();
        Object& canvas = engine.createObject("Menu", nullptr, false);
        menu = &canvas.addComponent<MainMenu>();
        auto panel = [&](const char* name, bool shown, Object* parent = nullptr) {
            Object& o = engine.createObject(name, parent ? parent : &canvas);
            o.setActive(shown);
            return &o;
        };
        menu->mMainMenu = panel("MainMenuPanel", true);
        menu->mProfileMenu = panel("ProfileMenu", false);
        menu->spinMenu = panel("SpinMenu", false);
        menu->mNeedToBuyCoinsAndGemsDialog = panel("NeedToBuyDialog", false);
        menu->mStoreMenu = panel("StoreMenu", false);
        menu->mVisiblePowerMenu = panel("VisiblePowerMenu", false);
        menu->mWeaponsMenu = panel("WeaponsMenu", false);
        menu->mConvertGemsIntoCoinsMenu = panel("ConvertMenu", false);
        menu->mMaleActiveBtn = panel("MaleActiveBtn", true, menu->mProfileMenu.get());
        menu->mFemaleActiveBtn = panel("FemaleActiveBtn", true, menu->mProfileMenu.get());
        Object* toggle = panel("SubMenuBtn", false, menu->mMainMenu.get());
        toggle->addComponent<Image>().sprite = "ring";
        panel("SubMenu", false, toggle);
        menu->subMenuBtn = toggle;
        menu->subMenuBtnSprites = {"ring", "circle"};
        menu->rateUsBtn = panel("RateUsBtn", true, toggle->child(0));
        menu->mLevelSelectionMenu = panel("LevelSelectionMenu", false);
        buildGrid(*menu->mLevelSelectionMenu);
        players[0] = &explorer("MenuPlayerMale", false, {-1, 0, 0});
        players[1] = &explorer("MenuPlayerFemale", true, {1, 0, 0});
        menu->players = {ObjectRef(players[0]), ObjectRef(players[1])};
        canvas.setActive(true);
    }

    // The grid in its fixed shape: pages / page k / grid / level button (child 1 the lock, level 0's
    // child 2 the first-play marker).
    void buildGrid(Object& selection) {
        Object& pages = engine.createObject("Pages", &selection);
        for (int page = 0; page < 2; ++page) {
            Object& p = engine.createObject("Page" + std::to_string(page), &pages);
            p.setActive(page == 0);
            gridPages[page] = &p;
            Object& grid = engine.createObject("Grid", &p);
            for (int k = 0; k < 15; ++k) {
                Object& button = engine.createObject(std::to_string(15 * page + k), &grid);
                engine.createObject("Label", &button);
                engine.createObject("Lock", &button);
                if (page == 0 && k == 0) engine.createObject("FirstPlay", &button).setActive(false);
                levelButtons.push_back(&button);
            }
        }
    }

    void buildCamera() {
        Object& views = engine.createObject("Views");
        auto view = [&](const char* name, Vec3 at) {
            Object& o = engine.createObject(name, &views);
            o.setPosition(at);
            return &o;
        };
        aim = view("CameraTarget", {0, 1, 0});
        Object& lens = engine.createObject("MainCamera");
        lens.setTag(platform::kMainCameraTag);
        lens.addComponent<Camera>();
        camera = &lens.addComponent<SmoothFollowMainMenu>();
        camera->target = aim;
        camera->mMainTarget = view("MainView", {0, 1, 0});
        camera->targetMale = view("MaleView", {-1, 1, 2});
        camera->targetFemale = view("FemaleView", {1, 1, 2});
        camera->distance = 5;
        camera->height = 1.5f;
        lens.setPosition({0, 2.5f, -5});
    }

    Object& explorer(const char* name, bool female, Vec3 at) {
        Object& o = engine.createObject(name, nullptr, false);
        o.setPosition(at);
        o.addComponent<NavAgent>();
        Object& model = engine.createObject("Model", &o);
        model.setActive(false);
        auto& animation = model.addComponent<AnimationPlayer>();
        CharacterClips::addTo(animation,
                              female ? CharacterKind::FemaleExplorer : CharacterKind::MaleExplorer);
        animation.playOnEnable = "Keth_Idle";
        auto& runner = o.addComponent<MenuPlayerController>();
        for (int i = 0; i < 2; ++i) {
            Object& point = engine.createObject(std::string(name) + "-Route" + std::to_string(i));
            point.setPosition(at + Vec3(0, 0, 4.f * static_cast<float>(i + 1)));
            runner.patrolWayPoints.emplace_back(point);
        }
        o.setActive(true);
        return o;
    }

    MenuPlayerController& runner(int player) {
        return *players[player]->getComponent<MenuPlayerController>();
    }
    AnimationPlayer& animation(int player) {
        return *players[player]->child(0)->getComponent<AnimationPlayer>();
    }
    bool lockShown(int level) const {
        return levelButtons[static_cast<size_t>(level)]->child(1)->activeSelf();
    }
    bool markerShown() const { return levelButtons[0]->child(2)->activeSelf(); }

    // Past the intro, on the main menu.
    void toMainMenu() { run(2.0); }
    void backKey() {
        engine.input().keyDown(Key::Escape);
        engine.input().keyUp(Key::Escape);
        frames(1);
    }
};

}  // namespace menu_test
