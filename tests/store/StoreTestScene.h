// A tiny scene for the store's tests: an interface canvas with the store's panels and the wheel's
// panel, built and bound by their builders to a small host that keeps the store's fields under their
// names and forwards its operations to Store, as the level interface and the main menu do. The level's
// host also has an explorer (for fuel and health), a merchant with its greeting clip and the merchant's
// vanish effect; a sound manager sends every request to the trace.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/PlayerController.h"
#include "audio/SoundManager.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Ui.h"
#include "scenes/StorePanels.h"
#include "scenes/WheelPanel.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"
#include "store/FortuneWheelManager.h"
#include "store/Store.h"
#include "support/GameTestScene.h"

namespace store_test {

using namespace platform;

constexpr double kFrame = 1.0 / 64;  // exact in binary

// The level interface's store fields and operations, as the level's HUD carries them.
struct LevelHost : ComponentOf<LevelHost> {
    ObjectRef mHUDMenu, mStoreMenu, mFuelMenu, mVisiblePowerMenu, mWeaponsMenu, mHealthMenu,
        mConvertGemsIntoCoinsMenu, spinMenu, mNeedToBuyCoinsAndGemsDialog, mVisblePowerBtn, mWeapons,
        mJoyStick, mGemsForConvert, mCoinsForConvert, mGemsLimitInConvertion;
    Ref<PlayerController> mPlayerController;
    Ref<InputField> mGemsConvertInFd;
    Ref<Text> mCoinsConvertTxt, mGemsLimitTxt;
    ObjectRef currentMerchant, mMerchantParticals, mMap;
    bool isStoreOpened = false;
    int nextWeaponCalls = 0;

    // The level interface's start takes the exchange's field and texts.
    void takeExchangeFields() {
        mGemsConvertInFd = mGemsForConvert->getComponent<InputField>();
        mCoinsConvertTxt = mCoinsForConvert->getComponent<Text>();
        mGemsLimitTxt = mGemsLimitInConvertion->getComponent<Text>();
    }
    // The weapon bar's step to the next owned weapon, called with no button.
    void ShowNextWeapon(Object* /*pButton*/) { ++nextWeaponCalls; }

    void ShowStoreDialog(ObjectRef pMerchant) { Store::ShowStoreDialog(*this, pMerchant); }
    void HideStore() { Store::HideStore(*this); }
    void ShowWeaponsDialog() { Store::ShowWeaponsDialog(*this); }
    void ShowInvisiblePowerDialog() { Store::ShowInvisiblePowerDialog(*this); }
    void ShowFuelDialog() { Store::ShowFuelDialog(*this); }
    void ShowHealthDialog() { Store::ShowHealthDialog(*this); }
    void HideCurrentDialog(Object* pCurrentDialog) { Store::HideCurrentDialog(*this, pCurrentDialog); }
    void AddWeaponOnGems(Object* pWeaponIndex) { Store::AddWeaponOnGems(*this, pWeaponIndex); }
    void AddVisiblePowerOnGems(Object* pVisiblePowerIndex) {
        Store::AddVisiblePowerOnGems(*this, pVisiblePowerIndex);
    }
    void AddExtraFuelOnCoins(Object* pFuelPercentIndex) {
        Store::AddExtraFuelOnCoins(*this, pFuelPercentIndex);
    }
    void AddExtraHealthOnCoins(Object* pHealthPercentIndex) {
        Store::AddExtraHealthOnCoins(*this, pHealthPercentIndex);
    }
    void ShowConverGemsIntoCoinsDialog() { Store::ShowConverGemsIntoCoinsDialog(*this); }
    void CalculateGemsIntoCoins() { Store::CalculateGemsIntoCoins(*this); }
    void GemsConvertedIntoCoins() { Store::GemsConvertedIntoCoins(*this); }
    void ShowSpinMenu() { Store::ShowSpinMenu(*this); }
    void HideSpinMenu() { Store::HideSpinMenu(*this); }
};

// The main menu's store fields and operations.
struct MenuHost : ComponentOf<MenuHost> {
    ObjectRef mMainMenu, spinMenu, mNeedToBuyCoinsAndGemsDialog, mStoreMenu, mVisiblePowerMenu, mWeaponsMenu,
        mConvertGemsIntoCoinsMenu, mGemsForConvert, mCoinsForConvert, mGemsLimitInConvertion, mWeapons;
    Ref<InputField> mGemsConvertInFd;
    Ref<Text> mCoinsConvertTxt, mGemsLimitTxt;
    bool isStoreOpened = false;

    void ShowStoreDialog() { Store::ShowStoreDialog(*this); }
    void HideStore() { Store::HideStore(*this); }
    void ShowWeaponsDialog() { Store::ShowWeaponsDialog(*this); }
    void ShowInvisiblePowerDialog() { Store::ShowInvisiblePowerDialog(*this); }
    void HideCurrentDialog(Object* pCurrentDialog) { Store::HideCurrentDialog(*this, pCurrentDialog); }
    void AddWeaponOnGems(Object* pWeaponIndex) { Store::AddWeaponOnGems(*this, pWeaponIndex); }
    void AddVisiblePowerOnGems(Object* pVisiblePowerIndex) {
        Store::AddVisiblePowerOnGems(*this, pVisiblePowerIndex);
    }
    void ShowConverGemsIntoCoinsDialog() { Store::ShowConverGemsIntoCoinsDialog(*this); }
    void CalculateGemsIntoCoins() { Store::CalculateGemsIntoCoins(*this); }
    void GemsConvertedIntoCoins() { Store::GemsConvertedIntoCoins(*this); }
    void ShowSpinMenu() { Store::ShowSpinMenu(*this); }
    void HideSpinMenu() { Store::HideSpinMenu(*this); }
};

template <class Host>
class StoreScene : public test_support::GameTestScene {
  public:
    static constexpr bool kLevel = std::is_same_v<Host, LevelHost>;

    Object* canvas = nullptr;
    Host* host = nullptr;
    StorePanels::Panels panels;
    WheelPanel::Panel wheel;
    Object* backdrop = nullptr;  // the in-play panel in a level, the main menu at home
    Object* map = nullptr;
    Joystick* joystick = nullptr;
    PlayerController* player = nullptr;
    Object* merchant = nullptr;
    AnimationPlayer* merchantAnimation = nullptr;
    Object* effect = nullptr;

    StoreScene() : GameTestScene({.frameTime = kFrame, .quietLog = true}) {
        addSoundManager();
        canvas = &engine.createObject(kLevel ? "HUD" : "MenuCanvas");
        canvas->addComponent<Canvas>();
        host = &canvas->addComponent<Host>();
        backdrop = &engine.ui().createElement(kLevel ? "HUDMenu" : "MainMenu", canvas);
        if constexpr (kLevel) {
            map = &engine.ui().createElement("Map", canvas);
            Object& stick = engine.ui().createElement("JoyStick", backdrop);
            joystick = &stick.addComponent<Joystick>();
            host->mHUDMenu = backdrop;
            host->mMap = map;
            host->mJoyStick = stick;
            Object& spend = engine.ui().createElement("VisblePowerBtn", backdrop, false);
            host->mVisblePowerBtn = spend;
            panels = StorePanels::buildLevel(engine, *canvas);
            StorePanels::bindLevel(*host, panels);
            host->takeExchangeFields();

            Object& explorer = engine.createObject("Player", nullptr, false);
            player = &explorer.addComponent<PlayerController>();
            host->mPlayerController = player;
            merchant = &engine.createObject("Merchant");
            merchant->setPosition({3, 0, 4});
            Object& model = engine.createObject("Model", merchant);
            merchantAnimation = &model.addComponent<AnimationPlayer>();
            merchantAnimation->addClip(AnimationClip("Idle", 1.f, WrapMode::Loop));
            merchantAnimation->addClip(AnimationClip("Interact", 2.f, WrapMode::Loop));
            merchantAnimation->play("Idle");
            effect = &engine.createTemplate("MerchantParticals");
            host->mMerchantParticals = effect;
        } else {
            host->mMainMenu = backdrop;
            panels = StorePanels::buildMenu(engine, *canvas);
            StorePanels::bindMenu(*host, panels);
        }
        wheel = WheelPanel::build(engine, *canvas);
        WheelPanel::bind(*host, wheel);
    }

    int saved(std::string_view key, int fallback = -1) { return engine.preferences().getInt(key, fallback); }
    Text* shownTotal(platform::Tag tag) {
        for (Object* o : engine.findAllTagged(tag))
            if (auto* t = o->getComponent<Text>()) return t;
        return nullptr;
    }
};

}  // namespace store_test
