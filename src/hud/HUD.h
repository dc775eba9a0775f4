// The level's interface controller (object tagged "HUD"): play states, the level-complete and
// level-failed sequences with their rewards, the merchant's store, the player's bars and the level's
// counters. The dialogs are scene objects it shows and hides.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

namespace platform {
class InputField;
class Slider;
class Text;
}  // namespace platform

class PlayerController;

class HUD : public platform::ComponentOf<HUD> {
public:
    using GameObject = platform::ObjectRef;

    // Fields in declared order; the scene sets every object reference and the picture lists, the rest
    // is the component's own.
    GameObject mPauseMenu;
    GameObject mObjectiveMenu;
    GameObject mLevelFailMenu;
    GameObject mLevelCompleteMenu;
    GameObject mHUDMenu;
    GameObject mStoreMenu;
    GameObject mFuelMenu;
    GameObject mVisiblePowerMenu;
    GameObject mWeaponsMenu;
    GameObject mHealthMenu;
    GameObject mConvertGemsIntoCoinsMenu;
    GameObject mRateUsMenu;
    GameObject spinMenu;
    GameObject mNeedToBuyCoinsAndGemsDialog;
    GameObject mVisblePowerBtn;
    GameObject mHitBtn;
    GameObject mNextLevelBtn;
    GameObject mWeapons;
    GameObject mObjective1;
    GameObject mObjective2;
    GameObject mObjective3;
    GameObject mPlayerPic;
    GameObject mJoyStick;
    GameObject mGemsForConvert;
    GameObject mCoinsForConvert;
    GameObject mGemsLimitInConvertion;
    GameObject mPlayerHealthBar;
    GameObject mPlayerTorch;
    GameObject mPlayerVisibilityCounter;
    GameObject mCoinsCollectInHUD;
    GameObject mGemsCollectInHUD;
    GameObject mCoinsCollectInLevelCompleteDialog;
    GameObject mGemsCollectInLevelCompleteDialog;
    GameObject mBonusInLevelCompleteDialog;
    platform::Ref<platform::Slider> playerHealthBarSlider;
    platform::Ref<platform::Slider> playerTorchSlider;
    platform::Ref<platform::Slider> playerVisibilitySlider;
    platform::Ref<PlayerController> mPlayerController;
    platform::Ref<platform::Text> mCoinsCollectTxt;
    platform::Ref<platform::Text> mGemsCollectTxt;
    platform::Ref<platform::InputField> mGemsConvertInFd;
    platform::Ref<platform::Text> mCoinsConvertTxt;
    platform::Ref<platform::Text> mGemsLimitTxt;
    GameObject currentMerchant;
    std::vector<std::string> playerPics;   // sprite names, by explorer
    std::vector<std::string> weaponsPics;  // sprite names: weapons 0..2, then bare hands
    GameObject mMerchantParticals;
    GameObject mMap;
    bool isStoreOpened = false;

    HUD();

    // The level's goal is met: state 3, the success music, an interstitial, and 2 s later the dialog
    // with the rewards credited and saved.
    void ShowLevelCompleteDialog();
    // The explorer has died: state 2, the failure music, an interstitial, and 2 s later the dialog.
    void ShowLevelFailedDialog();
    // The explorer met a merchant: the level pauses and the merchant greets before the store opens.
    void ShowStoreDialog(platform::ObjectRef pMerchant);
    // Closes the store: back to play, and the merchant vanishes into its effect.
    void HideStore();
    // Hooks up the explorer (the object named "Player") and scales the bars to it.
    void SetPlayerSettings();
    void showAds();

    platform::Sequence showLevelComplete();
    platform::Sequence showLevelFailed();
    platform::Sequence ShowMerchantInGame(platform::ObjectRef pMerchant);

    void update() override;
    void lateUpdate() override;
    void visitRefs(platform::RefVisitor& visitor) override;
};
