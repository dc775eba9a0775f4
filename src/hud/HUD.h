// The level's interface controller (object tagged "HUD"): the objectives, play and pause, the
// level-complete and level-failed sequences with rewards and unlocking, the three ways out, the back
// key, the explorer's bars, the level's counters, the action buttons and the merchant's store.
#pragma once

#include <functional>

#include <string>
#include <vector>

#include "actors/LevelEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

namespace platform {
class InputField;
class Slider;
class Text;
}  // namespace platform

class PlayerController;
class Toast;

class HUD : public platform::ComponentOf<HUD, LevelEvents> {
  public:
    // Fields in declared order; the scene sets every object reference and the picture lists, the rest
    // is the component's own.
    platform::ObjectRef mPauseMenu;
    // Runs once, just before the pause dialog is first shown (its builder adds what a level that is
    // never paused does not need, such as the controls panel's button).
    std::function<void()> beforeFirstPause;
    // Runs once, just before the level-failed dialog is first shown.
    std::function<void()> beforeLevelFailedShown;
    // How a stuck player watches the bot win the level (level, explorer): set by a front end that
    // can show it (the desktop window, the browser page); none, and the level-failed dialog has no
    // "Watch how" button.
    static inline std::function<void(int level, int explorer)> watchHow;
    platform::ObjectRef mObjectiveMenu;
    platform::ObjectRef mLevelFailMenu;
    platform::ObjectRef mLevelCompleteMenu;
    platform::ObjectRef mHUDMenu;
    platform::ObjectRef mStoreMenu;
    platform::ObjectRef mFuelMenu;
    platform::ObjectRef mVisiblePowerMenu;
    platform::ObjectRef mWeaponsMenu;
    platform::ObjectRef mHealthMenu;
    platform::ObjectRef mConvertGemsIntoCoinsMenu;
    platform::ObjectRef mRateUsMenu;
    platform::ObjectRef spinMenu;
    platform::ObjectRef mNeedToBuyCoinsAndGemsDialog;
    platform::ObjectRef mVisblePowerBtn;
    platform::ObjectRef mHitBtn;
    platform::ObjectRef mNextLevelBtn;
    platform::ObjectRef mWeapons;
    platform::ObjectRef mObjective1;
    platform::ObjectRef mObjective2;
    platform::ObjectRef mObjective3;
    platform::ObjectRef mPlayerPic;
    platform::ObjectRef mJoyStick;
    platform::ObjectRef mGemsForConvert;
    platform::ObjectRef mCoinsForConvert;
    platform::ObjectRef mGemsLimitInConvertion;
    platform::ObjectRef mPlayerHealthBar;
    platform::ObjectRef mPlayerTorch;
    platform::ObjectRef mPlayerVisibilityCounter;
    platform::ObjectRef mCoinsCollectInHUD;
    platform::ObjectRef mGemsCollectInHUD;
    platform::ObjectRef mCoinsCollectInLevelCompleteDialog;
    platform::ObjectRef mGemsCollectInLevelCompleteDialog;
    platform::ObjectRef mBonusInLevelCompleteDialog;
    platform::Ref<platform::Slider> playerHealthBarSlider;
    platform::Ref<platform::Slider> playerTorchSlider;
    platform::Ref<platform::Slider> playerVisibilitySlider;
    platform::Ref<PlayerController> mPlayerController;
    platform::Ref<platform::Text> mCoinsCollectTxt;
    platform::Ref<platform::Text> mGemsCollectTxt;
    platform::Ref<platform::InputField> mGemsConvertInFd;
    platform::Ref<platform::Text> mCoinsConvertTxt;
    platform::Ref<platform::Text> mGemsLimitTxt;
    platform::ObjectRef currentMerchant;
    std::vector<std::string> playerPics;   // sprite names, by explorer
    std::vector<std::string> weaponsPics;  // sprite names: weapons 0..2, then bare hands
    platform::ObjectRef mMerchantParticals;
    platform::ObjectRef mMap;
    bool isStoreOpened = false;
    // Our own feedback: why the level was lost (a text and its icon on the level-failed dialog), and
    // the toast that says why a press did nothing.
    platform::ObjectRef mLevelFailReason;
    platform::ObjectRef mLevelFailReasonIcon;
    platform::Ref<Toast> mToast;

    HUD();

    // --- level play ---
    // The level's goal is met: state 3, the success music, an interstitial, and 2 s later the dialog
    // with the rewards credited and saved.
    void ShowLevelCompleteDialog();
    // The explorer has died: state 2, the failure music, an interstitial, and 2 s later the dialog,
    // saying why: the torch burnt out, or the explorer's health ran out.
    void ShowLevelFailedDialog();
    static constexpr const char* kTorchBurntOut = "Your torch burnt out";
    static constexpr const char* kHealthRanOut = "Your health ran out";
    static constexpr const char* kNoWeaponYet = "No weapon yet: the merchant sells them for gems";
    // Hooks up the explorer (the object named "Player") and scales the bars to it.
    void SetPlayerSettings();

    // What the explorer reports: its death and the level won open the end dialogs, a merchant opens
    // the store, invisibility picked up shows its counter.
    void explorerDied() override;
    void levelComplete() override;
    void merchantMet(platform::Object& merchant) override;
    void invisibilityPicked(int seconds) override;

    // Bound to the interface's controls; the back key reaches several of them.
    void PauseGame();
    void ResumeGame();
    void Home();
    void RestartGame();
    void NextLevel();
    void HideObjectiveDialog();
    void ShowMap();
    // Hides the prompt `pCurrentMenu`, opens the rating page and never asks again.
    void RateUS(platform::Object* pCurrentMenu);

    // An interstitial request through the ads manager's counter.
    void showAds();

    platform::Sequence showObjectiveDialog();
    platform::Sequence showGamePause();
    platform::Sequence showLevelComplete();
    platform::Sequence showLevelFailed();

    // --- the action buttons of the in-play panel ---
    void PlayerAttacking();
    void Jump();
    void GotHit();
    // Equip the next (previous) owned weapon, or bare hands; `pCurrentBtn` is the pressed button, which
    // stays non-interactable while the choice is made. The next-weapon step also takes none. With no
    // weapon owned nothing changes and the toast says so.
    void ShowNextWeapon(platform::Object* pCurrentBtn);
    void ShowPreviousWeapon(platform::Object* pCurrentBtn);
    // Spends all the stored invisibility time at once.
    void UseInvisiblePower();
    void setPlayerVisibilitySlider(platform::Slider* pPlayerVisibilitySlider);
    platform::Slider* getPlayerVisibilitySlider() const;

    // --- the merchant's store and the fortune wheel, hosted here and run by Store ---
    // The explorer met a merchant: the level pauses and the merchant greets before the store opens.
    void ShowStoreDialog(platform::ObjectRef pMerchant);
    platform::Sequence ShowMerchantInGame(platform::ObjectRef pMerchant);
    // Closes the store: back to play, and the merchant vanishes into its effect.
    void HideStore();
    void ShowWeaponsDialog();
    void ShowInvisiblePowerDialog();
    void ShowFuelDialog();
    void ShowHealthDialog();
    // Closes a dialog: back to the store when it is open, else to the level (the end of the weapon
    // introduction returns to play).
    void HideCurrentDialog(platform::Object* pCurrentDialog);
    void AddWeaponOnGems(platform::Object* pWeaponIndex);
    void AddVisiblePowerOnGems(platform::Object* pVisiblePowerIndex);
    void AddExtraFuelOnCoins(platform::Object* pFuelPercentIndex);
    void AddExtraHealthOnCoins(platform::Object* pHealthPercentIndex);
    void ShowConverGemsIntoCoinsDialog();
    void CalculateGemsIntoCoins();
    void GemsConvertedIntoCoins();
    void ShowSpinMenu();
    void HideSpinMenu();

    void start() override;
    void update() override;
    void lateUpdate() override;
    void visitRefs(platform::RefVisitor& visitor) override;
};
