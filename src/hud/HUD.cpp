#include "hud/HUD.h"

#include <string>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Trace.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "state/GameConstants.h"
#include "state/SavedProgress.h"

using platform::Object;
using platform::ObjectRef;
using platform::Sequence;

namespace {

constexpr int kButtonClickSound = 0;
constexpr int kGamePlayMusic = 1;
constexpr int kOtherMenuMusic = 2;
constexpr int kLevelFailMusic = 3;
constexpr int kLevelSuccessMusic = 4;
constexpr int kMerchantGreetingVoice = 0;
constexpr int kBonusCoinsPerKill = 100;

void playSound(int id) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(id);
}
void playMusic(int id) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayMusic(id);
}
void playVoiceOver(int id) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayVoiceOverSound(id);
}

void show(const ObjectRef& object, bool shown) {
    if (Object* o = object.get()) o->setActive(shown);
}

template <class T>
T* componentOf(const ObjectRef& object) {
    Object* o = object.get();
    return o ? o->getComponent<T>() : nullptr;
}

void recordDialog(const char* event) {
    platform::Trace::get().record("game", {{"event", event}, {"state", GameConstants::currentGameState}});
}

}  // namespace

HUD::HUD() { setTicks(platform::tick::kUpdate | platform::tick::kLateUpdate); }

void HUD::visitRefs(platform::RefVisitor& visitor) {
    for (ObjectRef* ref :
         {&mPauseMenu, &mObjectiveMenu, &mLevelFailMenu, &mLevelCompleteMenu, &mHUDMenu, &mStoreMenu, &mFuelMenu,
          &mVisiblePowerMenu, &mWeaponsMenu, &mHealthMenu, &mConvertGemsIntoCoinsMenu, &mRateUsMenu, &spinMenu,
          &mNeedToBuyCoinsAndGemsDialog, &mVisblePowerBtn, &mHitBtn, &mNextLevelBtn, &mWeapons, &mObjective1,
          &mObjective2, &mObjective3, &mPlayerPic, &mJoyStick, &mGemsForConvert, &mCoinsForConvert,
          &mGemsLimitInConvertion, &mPlayerHealthBar, &mPlayerTorch, &mPlayerVisibilityCounter, &mCoinsCollectInHUD,
          &mGemsCollectInHUD, &mCoinsCollectInLevelCompleteDialog, &mGemsCollectInLevelCompleteDialog,
          &mBonusInLevelCompleteDialog, &currentMerchant, &mMerchantParticals, &mMap})
        visitor(*ref);
    visitor(playerHealthBarSlider);
    visitor(playerTorchSlider);
    visitor(playerVisibilitySlider);
    visitor(mPlayerController);
    visitor(mCoinsCollectTxt);
    visitor(mGemsCollectTxt);
    visitor(mGemsConvertInFd);
    visitor(mCoinsConvertTxt);
    visitor(mGemsLimitTxt);
}

void HUD::showAds() {
    if (AdsManager* ads = AdsManager::Instance()) ads->showInterstitialAdsInCounter();
}

// ---------------------------------------------------------------------------------------------------
// End of the level

void HUD::ShowLevelCompleteDialog() {
    GameConstants::currentGameState = GameConstants::Level_Success;
    recordDialog("ShowLevelCompleteDialog");
    playMusic(kLevelSuccessMusic);
    showAds();
    startSequence(showLevelComplete());
}

Sequence HUD::showLevelComplete() {
    co_await platform::waitSeconds(2.f);
    show(mHUDMenu, false);
    show(mMap, false);
    show(mLevelCompleteMenu, true);
    // The count-up of the dialog's three figures and the refresh of the totals on screen belong to the
    // currency display, which this interface does not have yet; the rewards below are credited whatever
    // the dialog shows.

    const int level = GameConstants::currentLevel;
    const int kills = GameConstants::totalEnemiesKilledInCurrentLevel;
    GameConstants::currentCoinsInHand += GameConstants::collectCoinsInLevel + kills * kBonusCoinsPerKill;
    GameConstants::currentGemInHand += GameConstants::collectGemsInLevel;
    platform::PreferenceStore& preferences = engine().preferences();
    preferences.setInt(SavedProgress::CoinsInHand, GameConstants::currentCoinsInHand);
    preferences.setInt(SavedProgress::GemsInHand, GameConstants::currentGemInHand);
    if (level < GameConstants::Total_Levels_In_Game && level >= GameConstants::unlockedLevel) {
        GameConstants::unlockedLevel = level + 1;
        preferences.setInt(SavedProgress::UnlockedLevel, GameConstants::unlockedLevel);
    }
    if (level >= GameConstants::Total_Levels_In_Game) show(mNextLevelBtn, false);
    preferences.save();
    if (level >= 1 && level % 2 == 0 && preferences.getInt(SavedProgress::RateUs, 0) == 0) show(mRateUsMenu, true);
    platform::Trace::get().record("game", {{"event", "LevelRewardsCredited"},
                                           {"coins", GameConstants::currentCoinsInHand},
                                           {"gems", GameConstants::currentGemInHand},
                                           {"unlockedLevel", GameConstants::unlockedLevel}});
}

void HUD::ShowLevelFailedDialog() {
    GameConstants::currentGameState = GameConstants::Level_Failed;
    recordDialog("ShowLevelFailedDialog");
    playMusic(kLevelFailMusic);
    showAds();
    startSequence(showLevelFailed());
}

Sequence HUD::showLevelFailed() {
    co_await platform::waitSeconds(2.f);
    show(mHUDMenu, false);
    show(mMap, false);
    show(mLevelFailMenu, true);
}

// ---------------------------------------------------------------------------------------------------
// The merchant's store

void HUD::ShowStoreDialog(ObjectRef pMerchant) {
    isStoreOpened = true;
    GameConstants::currentGameState = GameConstants::Level_Paused;
    currentMerchant = pMerchant;
    recordDialog("ShowStoreDialog");
    startSequence(ShowMerchantInGame(pMerchant));
}

Sequence HUD::ShowMerchantInGame(ObjectRef pMerchant) {
    if (auto* joystick = componentOf<platform::Joystick>(mJoyStick)) joystick->release();
    show(mHUDMenu, false);
    show(mMap, false);
    co_await platform::waitSeconds(1.2f);
    playVoiceOver(kMerchantGreetingVoice);
    if (Object* merchant = pMerchant.get())
        if (auto* animation = merchant->getComponentInChildren<platform::AnimationPlayer>())
            animation->crossFade("Interact");
    co_await platform::waitSeconds(2.f);
    playMusic(kOtherMenuMusic);
    show(mStoreMenu, true);
    // Refreshing the totals on screen is the currency display's, which this interface does not have yet.
}

void HUD::HideStore() {
    isStoreOpened = false;
    playSound(kButtonClickSound);
    playMusic(kGamePlayMusic);
    GameConstants::currentGameState = GameConstants::Level_Play;
    show(mStoreMenu, false);
    show(mHUDMenu, true);
    show(mMap, true);
    Object* merchant = currentMerchant.get();
    if (!merchant) return;
    if (Object* effect = mMerchantParticals.get())
        engine().instantiate(*effect, merchant->position(), platform::identityRotation());
    engine().destroy(*merchant);
    if (PlayerController* player = mPlayerController.get()) player->setMerchantAppear(false);
}

// ---------------------------------------------------------------------------------------------------
// The explorer's bars and the level's counters

void HUD::SetPlayerSettings() {
    Object* player = engine().find("Player");
    if (!player) return;
    PlayerController* controller = player->getComponent<PlayerController>();
    mPlayerController = controller;
    if (!controller) return;
    playerHealthBarSlider = componentOf<platform::Slider>(mPlayerHealthBar);
    if (platform::Slider* bar = playerHealthBarSlider.get())
        bar->setMaxValue(static_cast<float>(controller->mPlayerHealth));
    playerTorchSlider = componentOf<platform::Slider>(mPlayerTorch);
    if (platform::Slider* bar = playerTorchSlider.get())
        bar->setMaxValue(static_cast<float>(controller->mPlayerTorchFuel));
    playerVisibilitySlider = componentOf<platform::Slider>(mPlayerVisibilityCounter);
    if (platform::Slider* bar = playerVisibilitySlider.get()) {
        bar->setMaxValue(1.f);
        bar->setValue(1.f);
    }
}

void HUD::update() {
    // The back key's rows are the level interface's own; until it has them the key does nothing here.
    if (!mPlayerController) SetPlayerSettings();
}

void HUD::lateUpdate() {
    if (platform::Slider* health = playerHealthBarSlider.get()) {
        if (PlayerController* player = mPlayerController.get()) {
            health->setValue(static_cast<float>(player->mPlayerHealth));
            if (platform::Slider* torch = playerTorchSlider.get())
                torch->setValue(static_cast<float>(player->mPlayerTorchFuel));
            if (platform::Slider* visibility = playerVisibilitySlider.get())
                visibility->setValue(visibility->maxValue() - static_cast<float>(player->mVisibilityCounter));
        }
    }
    if (platform::Text* coins = mCoinsCollectTxt.get()) coins->text = std::to_string(GameConstants::collectCoinsInLevel);
    if (platform::Text* gems = mGemsCollectTxt.get()) gems->text = std::to_string(GameConstants::collectGemsInLevel);
}
