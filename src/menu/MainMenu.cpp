/*
 * Runs the menu scene as a set of panels shown and hidden in turn, from the opening to the loading
 * of a level. start() sets off showPlayers(), which ends at the main menu or goes straight on to
 * the level grid. From the main menu the path is Play(), SetProfile(), PlayerSelected(), the
 * combo, LoadLevel() and StartGamePlay(). The timed parts are sequences, while handleBackKey()
 * decides what to do by which panel is shown. The chosen player and level are kept in
 * GameConstants, outside this component.
 */
#include "menu/MainMenu.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "ads/AdsManager.h"
#include "audio/SoundIds.h"
#include "audio/SoundManager.h"
#include "menu/MenuPlayerController.h"
#include "menu/SmoothFollowMainMenu.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectAccess.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "state/SavedProgress.h"

using platform::Object;
using platform::ObjectRef;
using platform::Sequence;
using platform::show;
using platform::shown;

namespace {

constexpr int kLevelsPerPage = 15;
// Children are found by position, so the order of the objects under the level panel, a page and a
// level button must match these numbers.
constexpr size_t kPagesChild = 0;
constexpr size_t kGridChild = 0;
constexpr size_t kLockChild = 1;
constexpr size_t kFirstPlayMarkerChild = 2;

// A level button's name as a whole decimal number (an optional sign, then digits, within int).
bool parseLevelName(const std::string& name, int& out) {
    // out is written only on success: "+7" gives 7, while an empty name, "-" and "12a" are
    // refused.
    if (name.empty()) return false;
    size_t digits = (name[0] == '-' || name[0] == '+') ? 1 : 0;
    if (digits == name.size()) return false;
    // strtoll would skip leading blanks and stop at the first character that is no digit, so each
    // character is checked beforehand.
    for (size_t i = digits; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    // strtoll sets errno on overflow but does not clear it on success.
    errno = 0;
    const long long value = std::strtoll(name.c_str(), nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// The animated model is the character's first child. A missing character, model or animation gives
// null, and the caller then skips the clip.
platform::AnimationPlayer* modelAnimation(const ObjectRef& player) {
    Object* character = player.get();
    Object* model = character ? character->child(0) : nullptr;
    return model ? model->getComponent<platform::AnimationPlayer>() : nullptr;
}

}  // namespace

MainMenu::MainMenu() {
    setTicks(platform::tick::kUpdate);
}

void MainMenu::visitRefs(platform::RefVisitor& visitor) {
    for (ObjectRef* ref : {&mMainMenu, &mProfileMenu, &mLevelSelectionMenu, &spinMenu, &rateUsBtn,
                           &subMenuBtn, &mMaleActiveBtn, &mFemaleActiveBtn, &mNeedToBuyCoinsAndGemsDialog,
                           &mStoreMenu, &mVisiblePowerMenu, &mWeaponsMenu, &mConvertGemsIntoCoinsMenu,
                           &mGemsForConvert, &mCoinsForConvert, &mGemsLimitInConvertion, &mWeapons})
        visitor(*ref);
    visitor(players);
    visitor(mCoinsCollectTxt);
    visitor(mGemsCollectTxt);
    visitor(mGemsConvertInFd);
    visitor(mCoinsConvertTxt);
    visitor(mGemsLimitTxt);
}

// ---------------------------------------------------------------------------------------------------
// Start-up and the back key

void MainMenu::start() {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayMusic(Music::Menu);
    SavedProgress::SetGameInitialData();
    // LoadLevel() sets isGamePlayed, so this part runs when the menu comes up again after a level
    // was started.
    if (GameConstants::isGamePlayed) {
        show(subMenuBtn, true);
        if (AdsManager* ads = AdsManager::Instance()) ads->showInterstitialAdsInCounter();
    }
    // Hidden until showPlayers() shows it after 0.5 + 0.25 + 1.0 = 1.75 s, or goes on to the
    // levels instead.
    show(mMainMenu, false);
    startSequence(showPlayers());
    unlockLevelButtons();
    if (engine().preferences().getInt(SavedProgress::RateUs, 0) == 1) show(rateUsBtn, false);
}

void MainMenu::unlockLevelButtons() {
    // A stored level beyond the last one (a save edited by hand, or from a longer game) unlocks the
    // whole grid and no more: there are no buttons past it.
    const int last = std::min(GameConstants::unlockedLevel, GameConstants::Total_Levels_In_Game);
    // The bound is inclusive: a stored 0 still unlocks button 0, and a stored 3 unlocks buttons 0
    // to 3.
    for (int i = 0; i <= last; ++i) {
        Object* button = levelButton(i);
        if (!button) continue;
        show(button->child(kLockChild), false);
        if (i == 0 && GameConstants::unlockedLevel == 0) show(button->child(kFirstPlayMarkerChild), true);
    }
}

void MainMenu::update() {
    if (engine().input().backKeyDown()) handleBackKey();
}

// The order of the tests matters: the store is asked first, the dialogs next, and the game quits
// only when the main menu is shown with none of them open.
void MainMenu::handleBackKey() {
    if (shown(mStoreMenu)) {
        HideStore();
    } else if (shown(mVisiblePowerMenu) || shown(mWeaponsMenu) || shown(mConvertGemsIntoCoinsMenu) ||
               shown(mNeedToBuyCoinsAndGemsDialog)) {
        show(mVisiblePowerMenu, false);
        show(mWeaponsMenu, false);
        show(mConvertGemsIntoCoinsMenu, false);
        show(mNeedToBuyCoinsAndGemsDialog, false);
        show(mMainMenu, true);
    } else if (shown(mMainMenu)) {
        engine().application().quit();
    } else if (shown(mLevelSelectionMenu)) {
        BackFromLevelSelection();
    } else if (shown(mProfileMenu)) {
        BackFromProfile();
    }
    // Otherwise the intro, a combo or the wait before a level is running: the key does nothing.
}

// ---------------------------------------------------------------------------------------------------
// Choosing an explorer

SmoothFollowMainMenu* MainMenu::menuCamera() const {
    // Null when there is no main camera or it lacks the follower; callers then leave the camera
    // alone and still switch the panels.
    platform::Camera* camera = engine().mainCamera();
    return camera ? camera->object().getComponent<SmoothFollowMainMenu>() : nullptr;
}

void MainMenu::Play() {
    show(mFemaleActiveBtn, true);
    show(mMaleActiveBtn, false);
    if (SmoothFollowMainMenu* camera = menuCamera()) camera->moveToMale();
    GameConstants::currentPlayer = 0;
    playSound(SoundEffect::ButtonClick);
    show(mMainMenu, false);
    show(mProfileMenu, true);
}

// Any index but 1 gets the look of player 0, though currentPlayer keeps the number as given; the
// code that indexes players checks the range itself.
void MainMenu::SetProfile(int pPlayerSelected) {
    GameConstants::currentPlayer = pPlayerSelected;
    SmoothFollowMainMenu* camera = menuCamera();
    if (pPlayerSelected == 1) {
        show(mFemaleActiveBtn, false);
        show(mMaleActiveBtn, true);
        if (camera) camera->moveToFemale();
    } else {
        show(mFemaleActiveBtn, true);
        show(mMaleActiveBtn, false);
        if (camera) camera->moveToMale();
    }
}

// The level grid is not opened here: the combo sequence shows it on its third strike.
void MainMenu::PlayerSelected() {
    playSound(SoundEffect::ButtonClick);
    show(mProfileMenu, false);
    startSequence(ShowPlayerComboAnimation(GameConstants::currentPlayer));
}

void MainMenu::BackFromProfile() {
    if (SmoothFollowMainMenu* camera = menuCamera()) camera->moveToMainTarget();
    playSound(SoundEffect::ButtonClick);
    show(mProfileMenu, false);
    show(mMainMenu, true);
}

// ---------------------------------------------------------------------------------------------------
// The level grid

Object* MainMenu::levelPage(int pPage) const {
    Object* panel = mLevelSelectionMenu.get();
    Object* pages = panel ? panel->child(kPagesChild) : nullptr;
    // The sign is checked before the cast, which would turn -1 into a huge index.
    return pages && pPage >= 0 ? pages->child(static_cast<size_t>(pPage)) : nullptr;
}

// Level 17 is on page 17 / 15 = 1, at place 17 % 15 = 2, both counted from 0.
Object* MainMenu::levelButton(int pLevel) const {
    if (pLevel < 0) return nullptr;
    Object* page = levelPage(pLevel / kLevelsPerPage);
    Object* grid = page ? page->child(kGridChild) : nullptr;
    return grid ? grid->child(static_cast<size_t>(pLevel % kLevelsPerPage)) : nullptr;
}

void MainMenu::showNextLevels(int pLevelPage) {
    playSound(SoundEffect::ButtonClick);
    // Pages 0 and 1 are hidden by number, so a further page would need hiding here too.
    show(levelPage(0), false);
    show(levelPage(1), false);
    show(levelPage(pLevelPage), true);
}

void MainMenu::BackFromLevelSelection() {
    playSound(SoundEffect::ButtonClick);
    show(mLevelSelectionMenu, false);
    show(mProfileMenu, true);
    playSound(SoundEffect::MenuPlayerAppearance);
    // Run again so that the camera and the two buttons match the player still chosen.
    SetProfile(GameConstants::currentPlayer);
}

void MainMenu::LoadLevel(Object* pLevel) {
    playSound(SoundEffect::ButtonClick);
    int level = 0;
    // The button's object is named after its level; a name that is not a number ends here.
    if (!pLevel || !parseLevelName(pLevel->name(), level)) return;
    GameConstants::currentLevel = level;
    if (GameConstants::currentLevel > GameConstants::unlockedLevel) return;  // locked: only the click

    GameConstants::isGamePlayed = true;
    playSound(SoundEffect::FootSteps);
    // Hidden before the wait, so that no second level is picked from the grid in the 3.5 s before
    // loading.
    show(mLevelSelectionMenu, false);
    const int chosen = GameConstants::currentPlayer;
    if (chosen >= 0 && chosen < static_cast<int>(players.size()))
        if (Object* player = players[static_cast<size_t>(chosen)].get())
            if (auto* runner = player->getComponent<MenuPlayerController>()) runner->isStartPatrolling = true;
    startSequence(StartGamePlay());
}

// Current_Scene is set to the play screen before the load, although the scene loaded here is the
// loading screen.
Sequence MainMenu::StartGamePlay() {
    co_await platform::waitSeconds(3.5);
    GameConstants::Current_Scene = GameConstants::Game_Play_Screen;
    engine().scenes().loadScene(GameConstants::Loading_Screen);
}

// ---------------------------------------------------------------------------------------------------
// The link sub-menu

void MainMenu::ShowSubMenu() {
    playSound(SoundEffect::ButtonClick);
    // A toggle: the link buttons call this too, which closes the sub-menu they were pressed in.
    // Sprite 1 is for open and 0 for closed; with too few sprites the picture stays as it is.
    isSubMenuOpened = !isSubMenuOpened;
    Object* button = subMenuBtn.get();
    if (!button) return;
    const size_t sprite = isSubMenuOpened ? 1 : 0;
    if (auto* image = button->getComponent<platform::Image>(); image && sprite < subMenuBtnSprites.size())
        image->sprite = subMenuBtnSprites[sprite];
    show(button->child(0), isSubMenuOpened);
}

void MainMenu::MoreGames() {
    playSound(SoundEffect::ButtonClick);
    ShowSubMenu();
    engine().application().openUrl(GameConstants::More_Game_URL);
}

void MainMenu::RateUs() {
    playSound(SoundEffect::ButtonClick);
    ShowSubMenu();
    engine().application().openUrl(GameConstants::Rate_Us_URL);
    // start() reads this on later visits and keeps the button hidden.
    SavedProgress::store(SavedProgress::RateUs, 1);
    show(rateUsBtn, false);
}

void MainMenu::PrivacyPolice() {
    playSound(SoundEffect::ButtonClick);
    ShowSubMenu();
    engine().application().openUrl(GameConstants::Privacy_Policy_URL);
}

// ---------------------------------------------------------------------------------------------------
// The intro and the combo

Sequence MainMenu::showPlayers() {
    co_await platform::waitSeconds(0.5);
    playSound(SoundEffect::MenuPlayerAppearance);
    co_await platform::waitSeconds(0.25);
    for (const ObjectRef& player : players)
        if (Object* character = player.get()) show(character->child(0), true);
    co_await platform::waitSeconds(1.0);
    // A one-time request: the flag is cleared, then the player already chosen is taken through the
    // same steps as a press, combo included.
    if (GameConstants::isShowLevelSelection) {
        show(mMainMenu, false);
        GameConstants::isShowLevelSelection = false;
        SetProfile(GameConstants::currentPlayer);
        PlayerSelected();
    } else {
        show(mMainMenu, true);
    }
}

// The strikes fall at 0, 0.583 and 1.166 s, the level grid opens with the third, and the idle clip
// returns at 1.925 s. An index outside players leaves the reference empty: the clips are skipped
// and the grid still opens.
Sequence MainMenu::ShowPlayerComboAnimation(int pPlayerIndex) {
    ObjectRef player;
    if (pPlayerIndex >= 0 && pPlayerIndex < static_cast<int>(players.size()))
        player = players[static_cast<size_t>(pPlayerIndex)];
    // The model is looked up at each strike: it is a weak reference across the waits.
    auto crossFade = [&player](const char* clip) {
        // player lives in the sequence's own frame, so the captured reference to it holds across
        // the waits.
        if (platform::AnimationPlayer* animation = modelAnimation(player)) animation->crossFade(clip);
    };

    crossFade(clips::explorer::PunchA);
    playSound(SoundEffect::PunchHit1);
    co_await platform::waitSeconds(0.583);
    crossFade(clips::explorer::PunchB);
    playSound(SoundEffect::PunchHit1);
    co_await platform::waitSeconds(0.583);
    crossFade(clips::explorer::PunchC);
    playSound(SoundEffect::PunchHit2);
    show(levelPage(0), true);
    show(levelPage(1), false);
    show(mLevelSelectionMenu, true);
    co_await platform::waitSeconds(0.759);
    crossFade(clips::explorer::Idle);
}
