// The home scene's controller: the intro in which the two explorers appear, the main menu, the choice
// of explorer, the two-page level grid and the start of the chosen level, the link sub-menu and the
// rating button, and the back key. It also hosts the menu's store and fortune wheel.
// The panels are scene objects it shows and hides; the grid below mLevelSelectionMenu has a fixed shape:
//   child 0 the pages; their child 0 page 0 (levels 0-14), child 1 page 1 (levels 15-29);
//   each page's child 0 the grid, whose child k is the button of level 15 x page + k, named after it;
//   each level button's child 1 its lock icon; the level-0 button's child 2 the first-play marker.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"
#include "store/Store.h"

namespace platform {
class InputField;
class Text;
}  // namespace platform

class SmoothFollowMainMenu;

class MainMenu : public platform::ComponentOf<MainMenu> {
  public:
    // Fields in declared order, all set in the scene except isSubMenuOpened.
    platform::ObjectRef mMainMenu;
    platform::ObjectRef mProfileMenu;
    platform::ObjectRef mLevelSelectionMenu;
    platform::ObjectRef spinMenu;
    platform::ObjectRef rateUsBtn;
    platform::ObjectRef
        subMenuBtn;  // hidden until a level has been started in this run; child 0 the sub-menu
    std::vector<platform::ObjectRef> players;    // by GameConstants::currentPlayer; child 0 the model
    std::vector<std::string> subMenuBtnSprites;  // sprite names: 0 while closed, 1 while open
    platform::ObjectRef mMaleActiveBtn;
    platform::ObjectRef mFemaleActiveBtn;
    // The store's panels and fields (the back key tests and hides the panels).
    platform::ObjectRef mNeedToBuyCoinsAndGemsDialog;
    platform::ObjectRef mStoreMenu;
    platform::ObjectRef mVisiblePowerMenu;
    platform::ObjectRef mWeaponsMenu;
    platform::ObjectRef mConvertGemsIntoCoinsMenu;
    platform::ObjectRef mGemsForConvert;
    platform::ObjectRef mCoinsForConvert;
    platform::ObjectRef mGemsLimitInConvertion;
    platform::Ref<platform::Text> mCoinsCollectTxt;
    platform::Ref<platform::Text> mGemsCollectTxt;
    platform::Ref<platform::InputField> mGemsConvertInFd;
    platform::Ref<platform::Text> mCoinsConvertTxt;
    platform::Ref<platform::Text> mGemsLimitTxt;
    platform::ObjectRef mWeapons;
    bool isStoreOpened = false;
    bool isSubMenuOpened = false;

    MainMenu();

    // Main menu -> the choice of explorer, which always opens on the man.
    void Play();
    // Chooses the explorer (1 the woman, anything else the man): switch buttons and camera follow.
    void SetProfile(int pPlayerSelected);
    // Confirms the explorer: its combo, then the level grid.
    void PlayerSelected();
    void BackFromProfile();
    void BackFromLevelSelection();
    // Starts the level named by pLevel ("0" ... "29") if it is unlocked: the explorer runs off and
    // 3.5 s later the loading screen opens on the gameplay scene.
    void LoadLevel(platform::Object* pLevel);
    void showNextLevels(int pLevelPage);
    void ShowSubMenu();
    void MoreGames();
    void RateUs();
    void PrivacyPolice();

    platform::Sequence StartGamePlay();
    // The intro: the explorers appear, then the main menu (or, coming back for the next level, the
    // current explorer's combo and the level grid).
    platform::Sequence showPlayers();
    // The explorer strikes three times; the level grid opens on page 0 with the third strike.
    platform::Sequence ShowPlayerComboAnimation(int pPlayerIndex);

    // The store and the fortune wheel, run by the store's own code over the menu's fields.
    void ShowStoreDialog() { Store::ShowStoreDialog(*this); }
    void HideStore() { Store::HideStore(*this); }
    void ShowWeaponsDialog() { Store::ShowWeaponsDialog(*this); }
    void ShowInvisiblePowerDialog() { Store::ShowInvisiblePowerDialog(*this); }
    void HideCurrentDialog(platform::Object* pCurrentDialog) {
        Store::HideCurrentDialog(*this, pCurrentDialog);
    }
    void AddWeaponOnGems(platform::Object* pWeaponIndex) { Store::AddWeaponOnGems(*this, pWeaponIndex); }
    void AddVisiblePowerOnGems(platform::Object* pVisiblePowerIndex) {
        Store::AddVisiblePowerOnGems(*this, pVisiblePowerIndex);
    }
    void ShowConverGemsIntoCoinsDialog() { Store::ShowConverGemsIntoCoinsDialog(*this); }
    void CalculateGemsIntoCoins() { Store::CalculateGemsIntoCoins(*this); }
    void GemsConvertedIntoCoins() { Store::GemsConvertedIntoCoins(*this); }
    void PredictCoinsAndGemsText(int pGems) { Store::PredictCoinsAndGemsText(*this, pGems); }
    void ShowSpinMenu() { Store::ShowSpinMenu(*this); }
    void HideSpinMenu() { Store::HideSpinMenu(*this); }
    // Writes the totals to every shown text tagged "CoinsInHand" or "GemsInHand", without a pulse.
    void UpdateCoinsAndGemsText();
    platform::Sequence showCountDigitAnimation(int pMaxLimit, platform::Ref<platform::Text> pTxt);

    void start() override;
    void update() override;
    void visitRefs(platform::RefVisitor& visitor) override;

  private:
    // The grid's parts by the fixed hierarchy; none where the scene lacks them.
    platform::Object* levelPage(int pPage) const;
    platform::Object* levelButton(int pLevel) const;
    // The main camera's follow component; none without one.
    SmoothFollowMainMenu* menuCamera() const;
    void unlockLevelButtons();
    void handleBackKey();
};
