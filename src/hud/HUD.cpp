/*
 * Runs the interface of a level: it swaps dialogs, moves GameConstants::currentGameState between
 * paused, playing, won and failed, pays out the rewards and copies the explorer's numbers into the
 * bars. start() leaves the level paused until HideObjectiveDialog() begins play. Pausing, winning
 * and losing take two steps: the method changes the state at once, and a sequence shows the dialog
 * after a delay. SetPlayerSettings() finds the explorer, and update() repeats it while there is
 * none. Store actions are passed on to Store together with this HUD.
 */
#include "hud/HUD.h"

#include <utility>

#include <string>
#include <vector>

#include "actors/PlayerController.h"
#include "ads/AdsManager.h"
#include "audio/SoundIds.h"
#include "audio/SoundManager.h"
#include "hud/Toast.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectAccess.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/ButtonAnimation.h"
#include "state/GameConstants.h"
#include "state/GameEvents.h"
#include "state/Purse.h"
#include "state/SavedProgress.h"
#include "store/CurrencyDisplay.h"
#include "store/Store.h"

using platform::componentOf;
using platform::Object;
using platform::ObjectRef;
using platform::Sequence;
using platform::show;
using platform::shown;

namespace {

// Used both for the bonus shown in the level-complete dialog and for the coins credited, so the
// two figures agree: 3 kills give 300.
constexpr int kBonusCoinsPerKill = 100;
// Index into weaponsPics for choice -1. A weapon's own index is also its picture's index, so this
// entry stays distinct only while there are no more than three weapons.
constexpr int kBareHandsPicture = 3;
constexpr int kHitDamage = 10;
constexpr double kObjectiveDelay = 1.0;
// The pause dialog waits this long too, not only the two dialogs that end a level.
constexpr double kEndDialogDelay = 2.0;

void setText(const ObjectRef& object, std::string value) {
    if (auto* text = componentOf<platform::Text>(object)) text->text = std::move(value);
}

void setInteractable(Object* button, bool interactable) {
    if (auto* control = componentOf<platform::Button>(button)) control->interactable = interactable;
}

// Reads the state when the entry is built, so callers write the new state first; PauseGame() is
// recorded with Level_Paused, not with Level_Play.
void recordDialog(GameMoment moment) {
    platform::engine().trace().record(GameEvents::kGame, [&] {
        return nlohmann::json{{"event", moment.name}, {"state", GameConstants::currentGameState}};
    });
}

// Both weapon buttons ask this before searching: their loops stop on an owned weapon, and with
// none owned they would run out without a valid choice.
bool anyWeaponOwned() {
    for (bool owned : GameConstants::unlockedWeapons)
        if (owned) return true;
    return false;
}

}  // namespace

HUD::HUD() {
    setTicks(platform::tick::kUpdate | platform::tick::kLateUpdate);
}

void HUD::visitRefs(platform::RefVisitor& visitor) {
    // These refs share one type, so a single loop can visit them; the typed refs below need a call
    // each. A ref added to the class has to be added here as well for the visitor to reach it.
    for (ObjectRef* ref : {&mPauseMenu,
                           &mObjectiveMenu,
                           &mLevelFailMenu,
                           &mLevelCompleteMenu,
                           &mHUDMenu,
                           &mStoreMenu,
                           &mFuelMenu,
                           &mVisiblePowerMenu,
                           &mWeaponsMenu,
                           &mHealthMenu,
                           &mConvertGemsIntoCoinsMenu,
                           &mRateUsMenu,
                           &spinMenu,
                           &mNeedToBuyCoinsAndGemsDialog,
                           &mVisblePowerBtn,
                           &mHitBtn,
                           &mNextLevelBtn,
                           &mWeapons,
                           &mObjective1,
                           &mObjective2,
                           &mObjective3,
                           &mPlayerPic,
                           &mJoyStick,
                           &mGemsForConvert,
                           &mCoinsForConvert,
                           &mGemsLimitInConvertion,
                           &mPlayerHealthBar,
                           &mPlayerTorch,
                           &mPlayerVisibilityCounter,
                           &mCoinsCollectInHUD,
                           &mGemsCollectInHUD,
                           &mCoinsCollectInLevelCompleteDialog,
                           &mGemsCollectInLevelCompleteDialog,
                           &mBonusInLevelCompleteDialog,
                           &currentMerchant,
                           &mMerchantParticals,
                           &mMap,
                           &mLevelFailReason,
                           &mLevelFailReasonIcon})
        visitor(*ref);
    visitor(mToast);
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
// Start-up, the objectives and the weapon introduction

void HUD::start() {
    // Holds the level until HideObjectiveDialog() writes Level_Play; before that PauseGame() gives
    // its click and returns.
    GameConstants::currentGameState = GameConstants::Level_Paused;
    // An empty ref is what makes update() call SetPlayerSettings() and look for the explorer of
    // this scene.
    mPlayerController = nullptr;
    playMusic(Music::GamePlay);

    const int player = GameConstants::currentPlayer;
    if (auto* picture = componentOf<platform::Image>(mPlayerPic))
        if (player >= 0 && player < static_cast<int>(playerPics.size()))
            picture->sprite = playerPics[static_cast<size_t>(player)];

    // These counters are shown by lateUpdate() and paid out by showLevelComplete(). They are
    // static and outlive the scene, so without the reset the last level's pick-ups would be paid
    // again.
    GameConstants::collectCoinsInLevel = 0;
    GameConstants::collectGemsInLevel = 0;

    mGemsConvertInFd = componentOf<platform::InputField>(mGemsForConvert);
    if (platform::InputField* field = mGemsConvertInFd.get()) {
        field->keyboardType = platform::InputField::KeyboardType::NumberPad;
        field->validation = platform::InputField::Validation::Integer;
    }
    mCoinsConvertTxt = componentOf<platform::Text>(mCoinsForConvert);
    mGemsLimitTxt = componentOf<platform::Text>(mGemsLimitInConvertion);
    mCoinsCollectTxt = componentOf<platform::Text>(mCoinsCollectInHUD);
    mGemsCollectTxt = componentOf<platform::Text>(mGemsCollectInHUD);

    // The level is used as the index without a shift, so entry 0 belongs to level 0. A level
    // outside the table leaves the three texts as they are.
    const int level = GameConstants::currentLevel;
    if (level >= 0 && level < static_cast<int>(GameConstants::Objective_Texts.size())) {
        const auto& objectives = GameConstants::Objective_Texts[static_cast<size_t>(level)];
        setText(mObjective1, objectives[0]);
        setText(mObjective2, objectives[1]);
        setText(mObjective3, objectives[2]);
    }

    show(mHUDMenu, false);
    show(mMap, false);
    // The button is only switched on here; without stored time it keeps whatever state it already
    // has.
    if (GameConstants::paidVisiblePowerTime > 0) show(mVisblePowerBtn, true);
    startSequence(showObjectiveDialog());
}

Sequence HUD::showObjectiveDialog() {
    co_await platform::waitSeconds(kObjectiveDelay);
    show(mObjectiveMenu, true);
}

void HUD::HideObjectiveDialog() {
    playSound(SoundEffect::ButtonClick);
    // Runs even if update() has already found the explorer, so that the bars take their maximum
    // from the health and fuel held as play begins.
    SetPlayerSettings();
    GameConstants::currentGameState = GameConstants::Level_Play;
    show(mObjectiveMenu, false);
    show(mHUDMenu, true);
    show(mMap, false);
    recordDialog(GameEvents::kHideObjectiveDialog);

    platform::PreferenceStore& preferences = engine().preferences();
    // The introduction comes once per saved game: the flag is stored before the dialog opens, so a
    // later visit to this level reads 1 and skips the block. The state goes back to paused because
    // the weapons dialog now covers the level.
    if (GameConstants::currentLevel == GameConstants::Weapon_Introduced_Level &&
        preferences.getInt(SavedProgress::IsWeaponBuyed, 0) == 0) {
        show(mHUDMenu, false);
        show(mMap, false);
        GameConstants::currentGameState = GameConstants::Level_Paused;
        SavedProgress::store(SavedProgress::IsWeaponBuyed, 1);
        if (Object* weapons = mWeapons.get()) {
            if (Object* first = weapons->child(0)) {
                // Switched off first so that the button's own animation does not run together with
                // the pulse set up below.
                if (auto* spin = first->getComponentInChildren<ButtonAnimation>()) spin->setEnabled(false);
                const platform::Vec3 own = first->localScale();
                platform::TweenArgs pulse;
                // Half a unit is added on each axis to the scale the object has now: an own scale
                // of 1 gives 1.5, which scaleFrom takes as the starting size of the two-second
                // loop.
                pulse.value = platform::PartialVec3::of(own + platform::Vec3(0.5f));
                pulse.duration = 2.f;
                pulse.loop = platform::LoopType::Loop;
                engine().tweens().scaleFrom(*first, std::move(pulse));
            }
        }
        recordDialog(GameEvents::kWeaponIntroduction);
        ShowWeaponsDialog();
    }

    // ShowMap() toggles, and the map was hidden above, so for levels up to 2 this call turns it
    // on. Without that earlier hide, a map already open would be closed here.
    if (GameConstants::currentLevel <= 2) ShowMap();
}

// ---------------------------------------------------------------------------------------------------
// Pause and resume

void HUD::PauseGame() {
    playSound(SoundEffect::ButtonClick);
    // Only a level in play can pause. The pause button stays on screen for the two seconds before the
    // dialog, and after a win or a loss until their dialogs come: a second press would ask for a second
    // interstitial and show the pause dialog again after a resume, and a press after the level ended
    // would turn a won or lost level into a paused one.
    if (GameConstants::currentGameState != GameConstants::Level_Play) return;
    playMusic(Music::OtherMenu);
    // Written before the sequence starts, because showGamePause() tests for this state after its
    // delay, and because a second press must already fail the test above.
    GameConstants::currentGameState = GameConstants::Level_Paused;
    recordDialog(GameEvents::kPauseGame);
    showAds();
    startSequence(showGamePause());
}

Sequence HUD::showGamePause() {
    co_await platform::waitSeconds(kEndDialogDelay);
    // The level may have been won or lost in the meantime (a pick-up or a blow still lands while the
    // pause is on its way); its own dialog comes then, not the pause dialog.
    if (GameConstants::currentGameState != GameConstants::Level_Paused) co_return;
    show(mHUDMenu, false);
    show(mMap, false);
    // The hook is emptied before it is called, so it runs at the first pause dialog only, and a
    // new hook set from inside the call is not wiped afterwards. It runs just before the menu is
    // shown.
    if (beforeFirstPause) std::exchange(beforeFirstPause, nullptr)();
    show(mPauseMenu, true);
}

void HUD::ResumeGame() {
    playSound(SoundEffect::ButtonClick);
    playMusic(Music::GamePlay);
    GameConstants::currentGameState = GameConstants::Level_Play;
    show(mPauseMenu, false);
    show(mHUDMenu, true);
    show(mMap, true);
    recordDialog(GameEvents::kResumeGame);
}

// Toggles instead of showing: a second call hides the map again. A caller that needs it open must
// make sure it is closed first.
void HUD::ShowMap() {
    if (Object* map = mMap.get()) map->setActive(!map->activeSelf());
}

// ---------------------------------------------------------------------------------------------------
// End of the level

void HUD::ShowLevelCompleteDialog() {
    // A dead explorer wins nothing: a pick-up that still reaches the body must not credit the level.
    if (const PlayerController* player = mPlayerController.get(); player && player->isDeath) return;
    // Changed before the delay, not after it: a pause dialog still on its way finds that the state
    // is no longer Level_Paused and ends without appearing.
    GameConstants::currentGameState = GameConstants::Level_Success;
    recordDialog(GameEvents::kShowLevelCompleteDialog);
    playMusic(Music::LevelSuccess);
    showAds();
    startSequence(showLevelComplete());
}

// Shows the dialog and credits the rewards after the delay. Each run pays again, so one win must
// start it once.
Sequence HUD::showLevelComplete() {
    co_await platform::waitSeconds(kEndDialogDelay);
    show(mHUDMenu, false);
    show(mMap, false);
    show(mLevelCompleteMenu, true);

    const int level = GameConstants::currentLevel;
    const int kills = GameConstants::totalEnemiesKilledInCurrentLevel;
    // The three counts are started, not awaited, so they run side by side and the crediting below
    // does not wait for the animation. A player who leaves during the count has already been paid.
    startSequence(CurrencyDisplay::showCountDigitAnimation(
        GameConstants::collectCoinsInLevel, componentOf<platform::Text>(mCoinsCollectInLevelCompleteDialog)));
    startSequence(CurrencyDisplay::showCountDigitAnimation(
        GameConstants::collectGemsInLevel, componentOf<platform::Text>(mGemsCollectInLevelCompleteDialog)));
    startSequence(CurrencyDisplay::showCountDigitAnimation(
        kills * kBonusCoinsPerKill, componentOf<platform::Text>(mBonusInLevelCompleteDialog)));

    // Pick-ups and kill bonus are credited in one sum: 40 coins collected and 3 kills add 40 + 300
    // = 340. The cast comes before the multiplication, so the product is computed in the wider
    // type.
    Purse::add(GameConstants::currentCoinsInHand,
               GameConstants::collectCoinsInLevel + static_cast<long long>(kills) * kBonusCoinsPerKill);
    Purse::add(GameConstants::currentGemInHand, GameConstants::collectGemsInLevel);
    platform::PreferenceStore& preferences = engine().preferences();
    preferences.setInt(SavedProgress::CoinsInHand, GameConstants::currentCoinsInHand);
    preferences.setInt(SavedProgress::GemsInHand, GameConstants::currentGemInHand);
    // Only a win at or beyond the highest unlocked level opens another: with level 4 unlocked,
    // winning 4 stores 5, while replaying 2 changes nothing. The last level opens none, so this
    // never stores a number above Total_Levels_In_Game.
    if (level < GameConstants::Total_Levels_In_Game && level >= GameConstants::unlockedLevel) {
        GameConstants::unlockedLevel = level + 1;
        preferences.setInt(SavedProgress::UnlockedLevel, GameConstants::unlockedLevel);
    }
    if (level >= GameConstants::Total_Levels_In_Game) show(mNextLevelBtn, false);
    // Comes after the coins, gems and unlocked level have been set, so that one save covers all of
    // them.
    preferences.save();
    // Asks after levels 2, 4, 6 and so on until RateUS() has stored its flag. The first test keeps
    // out level 0, which would also pass as even. Closing the dialog with the back key stores
    // nothing, so the question returns.
    if (level >= 1 && level % 2 == 0 && preferences.getInt(SavedProgress::RateUs, 0) == 0)
        show(mRateUsMenu, true);
    // Must follow the crediting above, since it is the new totals that should appear.
    CurrencyDisplay::UpdateCoinsAndGemsText(CurrencyDisplay::Pulse::On);
    engine().trace().record(GameEvents::kGame, [&] {
        return nlohmann::json{{"event", GameEvents::kLevelRewardsCredited.name},
                              {"coins", GameConstants::currentCoinsInHand},
                              {"gems", GameConstants::currentGemInHand},
                              {"unlockedLevel", GameConstants::unlockedLevel}};
    });
}

void HUD::ShowLevelFailedDialog() {
    // A won level stays won: enemies still strike while the level-complete dialog is on its way or on
    // screen, and the blow that kills the explorer then must not lay the failed dialog over it. The
    // explorer has already written the failed state by the time it reports, so the won state is put back.
    if (const PlayerController* player = mPlayerController.get();
        player && player->isShowLevelCompleteDialog) {
        GameConstants::currentGameState = GameConstants::Level_Success;
        return;
    }
    // As with a win, the state changes before the delay, which stops a pause dialog that is still
    // waiting.
    GameConstants::currentGameState = GameConstants::Level_Failed;
    recordDialog(GameEvents::kShowLevelFailedDialog);
    playMusic(Music::LevelFail);
    showAds();
    startSequence(showLevelFailed());
}

Sequence HUD::showLevelFailed() {
    co_await platform::waitSeconds(kEndDialogDelay);
    const PlayerController* player = mPlayerController.get();
    // The torch is blamed only if the explorer still has health: fuel 0 with health 40 shows the
    // torch, fuel 0 with health 0 shows the heart. With no explorer the reason is health as well.
    // The values are those after the delay, not at the moment of the report.
    const bool torchOut = player && player->mPlayerTorchFuel <= 0 && player->mPlayerHealth > 0;
    setText(mLevelFailReason, torchOut ? kTorchBurntOut : kHealthRanOut);
    if (auto* icon = componentOf<platform::Image>(mLevelFailReasonIcon))
        icon->sprite = torchOut ? "torch" : "heart";
    show(mHUDMenu, false);
    show(mMap, false);
    // Runs once, like the hook of the first pause, with the HUD and map already hidden and the
    // failed dialog not yet shown.
    if (beforeLevelFailedShown) std::exchange(beforeLevelFailedShown, nullptr)();
    show(mLevelFailMenu, true);
}

// ---------------------------------------------------------------------------------------------------
// The three ways out and the rating

namespace {

// Shared by Home(), RestartGame() and NextLevel(). It runs first in each of them, so the events
// they record carry state -1. The power is ended while the explorer still exists, before a scene
// load is requested.
void leaveLevel(const platform::Ref<PlayerController>& player) {
    playSound(SoundEffect::ButtonClick);
    if (PlayerController* p = player.get()) p->HideInvisiblePower();
    GameConstants::currentGameState = -1;
}

}  // namespace

void HUD::Home() {
    leaveLevel(mPlayerController);
    // The scene loaded below is the loading screen; Current_Scene names the destination behind it
    // and is therefore set before the load is requested.
    GameConstants::Current_Scene = GameConstants::Home_Screen;
    recordDialog(GameEvents::kHome);
    engine().scenes().loadScene(GameConstants::Loading_Screen);
}

void HUD::RestartGame() {
    leaveLevel(mPlayerController);
    GameConstants::Current_Scene = GameConstants::Game_Play_Screen;
    recordDialog(GameEvents::kRestartGame);
    engine().scenes().loadScene(GameConstants::Loading_Screen);
}

void HUD::NextLevel() {
    leaveLevel(mPlayerController);
    // Does not start the next level itself: it goes to the home screen with the level selection
    // flagged and the current level cleared to 0. Unlike the other two ways out, it loads the
    // loading screen in the background.
    GameConstants::isShowLevelSelection = true;
    GameConstants::currentLevel = 0;
    GameConstants::Current_Scene = GameConstants::Home_Screen;
    recordDialog(GameEvents::kNextLevel);
    engine().scenes().loadSceneInBackground(GameConstants::Loading_Screen);
}

void HUD::RateUS(Object* pCurrentMenu) {
    // The menu may be null, in which case only the page is opened. The flag is stored on the
    // press, whatever the player then does there, and ends the requests made by
    // showLevelComplete().
    if (pCurrentMenu) pCurrentMenu->setActive(false);
    playSound(SoundEffect::ButtonClick);
    engine().application().openUrl(GameConstants::Rate_Us_URL);
    SavedProgress::store(SavedProgress::RateUs, 1);
}

// ---------------------------------------------------------------------------------------------------
// The action buttons

void HUD::PlayerAttacking() {
    if (PlayerController* player = mPlayerController.get()) player->Attacking();
}

void HUD::Jump() {
    if (PlayerController* player = mPlayerController.get()) player->Jumping();
}

void HUD::GotHit() {
    if (PlayerController* player = mPlayerController.get()) player->GotHitting(kHitDamage);
}

namespace {

// The last step of both weapon buttons: equip, show the weapon on the attack button, draw it.
void equip(int choice, const ObjectRef& hitButton, const std::vector<std::string>& pictures,
           const platform::Ref<PlayerController>& player) {
    // Set before ChangeWeapon(), which gets no argument and so has to learn the choice from here.
    GameConstants::currentWeapon = choice;
    // Choice -1 stands for bare hands and takes picture 3; weapon 1 takes picture 1. If the list
    // is too short the button keeps its picture, but the weapon still changes.
    const size_t picture = choice < 0 ? kBareHandsPicture : static_cast<size_t>(choice);
    if (auto* image = componentOf<platform::Image>(hitButton))
        if (picture < pictures.size()) image->sprite = pictures[picture];
    if (PlayerController* p = player.get()) p->ChangeWeapon();
}

}  // namespace

void HUD::ShowNextWeapon(Object* pCurrentBtn) {
    playSound(SoundEffect::ButtonClick);
    if (!anyWeaponOwned()) {
        if (Toast* toast = mToast.get()) toast->say(kNoWeaponYet);
        return;
    }
    setInteractable(pCurrentBtn, false);
    const auto& owned = GameConstants::unlockedWeapons;
    const int weapons = static_cast<int>(owned.size());
    int choice = -1;
    // From the last weapon the next step is bare hands, the initial -1. From bare hands the search
    // starts at 0, since -1 + 1 = 0.
    if (GameConstants::currentWeapon + 1 != weapons) {
        int c = GameConstants::currentWeapon + 1;
        // Tells whether the weapon held now, at c - 1, is owned; from bare hands it is false. That
        // matters when only weapon 2 of three is owned: the search from bare hands also takes 3
        // steps, but must end on weapon 2 and not on bare hands again.
        const bool wasOwned = c >= 1 && c <= weapons && owned[static_cast<size_t>(c - 1)];
        int step = 1;
        // c is brought into range before each read, so running past the end wraps to 0, and as
        // many steps as there are weapons try each one once.
        for (; step <= weapons; ++step) {
            if (c > weapons - 1 || c < 0) c = 0;
            if (owned[static_cast<size_t>(c)]) break;
            ++c;
        }
        // With three weapons a third step means the search came round to the weapon already held.
        // Owning only weapon 0, it tries 1, 2 and 0, stops at step 3 and chooses bare hands.
        // Owning 0 and 2, it stops at 2 on step 2 and takes it.
        choice = wasOwned && step > 2 ? -1 : c;
    }
    equip(choice, mHitBtn, weaponsPics, mPlayerController);
    setInteractable(pCurrentBtn, true);
}

void HUD::ShowPreviousWeapon(Object* pCurrentBtn) {
    playSound(SoundEffect::ButtonClick);
    if (!anyWeaponOwned()) {
        if (Toast* toast = mToast.get()) toast->say(kNoWeaponYet);
        return;
    }
    setInteractable(pCurrentBtn, false);
    const auto& owned = GameConstants::unlockedWeapons;
    const int weapons = static_cast<int>(owned.size());
    int choice = -1;
    // The mirror of ShowNextWeapon(): before weapon 0 come bare hands. From bare hands c starts at
    // -2, which the loop turns into the last weapon.
    if (GameConstants::currentWeapon != 0) {
        int c = GameConstants::currentWeapon - 1;
        // Here the weapon held now is at c + 1. The upper bound keeps that index inside the list,
        // and the lower one leaves out bare hands.
        const bool wasOwned = c >= 0 && c <= weapons - 2 && owned[static_cast<size_t>(c + 1)];
        int step = 1;
        for (; step <= weapons; ++step) {
            if (c < 0 || c > weapons - 1) c = weapons - 1;
            if (owned[static_cast<size_t>(c)]) break;
            --c;
        }
        // Owning only weapon 2 of three, the search tries 1, 0 and 2, stops at step 3 and gives
        // bare hands; owning 0 and 2, it goes from 2 to 0 in two steps.
        choice = wasOwned && step > 2 ? -1 : c;
    }
    equip(choice, mHitBtn, weaponsPics, mPlayerController);
    setInteractable(pCurrentBtn, true);
}

void HUD::UseInvisiblePower() {
    playSound(SoundEffect::ButtonClick);
    PlayerController* player = mPlayerController.get();
    // Without the explorer the stored time would be spent on nobody.
    if (!player) return;
    show(mVisblePowerBtn, false);
    // Copied because the stored time is set to zero further down. The copy becomes both the
    // explorer's countdown and the bar's maximum, and both are in place before
    // showInvisiblePower() is called.
    const int seconds = GameConstants::paidVisiblePowerTime;
    player->mVisibilityCounter = seconds;
    if (platform::Slider* bar = playerVisibilitySlider.get()) bar->setMaxValue(static_cast<float>(seconds));
    show(mPlayerVisibilityCounter, true);
    SavedProgress::change(GameConstants::paidVisiblePowerTime, 0, SavedProgress::PaidVisiblePowerTime);
    player->showInvisiblePower();
}

void HUD::setPlayerVisibilitySlider(platform::Slider* pPlayerVisibilitySlider) {
    // Lasts until SetPlayerSettings() next finds the explorer, which looks the slider up again
    // from mPlayerVisibilityCounter.
    playerVisibilitySlider = pPlayerVisibilitySlider;
}

platform::Slider* HUD::getPlayerVisibilitySlider() const {
    return playerVisibilitySlider.get();
}

// ---------------------------------------------------------------------------------------------------
// What the explorer reports

void HUD::explorerDied() {
    ShowLevelFailedDialog();
}
void HUD::levelComplete() {
    ShowLevelCompleteDialog();
}
void HUD::merchantMet(Object& merchant) {
    ShowStoreDialog(&merchant);
}
void HUD::invisibilityPicked(int seconds) {
    // Only prepares the bar. The time left is the explorer's mVisibilityCounter, which
    // lateUpdate() reads.
    if (platform::Slider* bar = playerVisibilitySlider.get()) bar->setMaxValue(static_cast<float>(seconds));
    if (Object* counter = mPlayerVisibilityCounter.get()) counter->setActive(true);
}

// ---------------------------------------------------------------------------------------------------
// The merchant's store and the fortune wheel

void HUD::ShowStoreDialog(ObjectRef pMerchant) {
    // This and the methods below give Store the HUD as first argument, so that its functions can
    // work on the menus and refs held here.
    Store::ShowStoreDialog(*this, pMerchant);
}
Sequence HUD::ShowMerchantInGame(ObjectRef pMerchant) {
    return Store::ShowMerchantInGame(*this, pMerchant);
}
void HUD::HideStore() {
    Store::HideStore(*this);
}
void HUD::ShowWeaponsDialog() {
    Store::ShowWeaponsDialog(*this);
}
void HUD::ShowInvisiblePowerDialog() {
    Store::ShowInvisiblePowerDialog(*this);
}
void HUD::ShowFuelDialog() {
    Store::ShowFuelDialog(*this);
}
void HUD::ShowHealthDialog() {
    Store::ShowHealthDialog(*this);
}
void HUD::HideCurrentDialog(Object* pCurrentDialog) {
    // Besides serving a dialog's own button, this is how update() closes the store's dialogs on
    // the back key.
    Store::HideCurrentDialog(*this, pCurrentDialog);
}
void HUD::AddWeaponOnGems(Object* pWeaponIndex) {
    Store::AddWeaponOnGems(*this, pWeaponIndex);
}
void HUD::AddVisiblePowerOnGems(Object* pVisiblePowerIndex) {
    Store::AddVisiblePowerOnGems(*this, pVisiblePowerIndex);
}
void HUD::AddExtraFuelOnCoins(Object* pFuelPercentIndex) {
    Store::AddExtraFuelOnCoins(*this, pFuelPercentIndex);
}
void HUD::AddExtraHealthOnCoins(Object* pHealthPercentIndex) {
    Store::AddExtraHealthOnCoins(*this, pHealthPercentIndex);
}
void HUD::ShowConverGemsIntoCoinsDialog() {
    Store::ShowConverGemsIntoCoinsDialog(*this);
}
void HUD::CalculateGemsIntoCoins() {
    Store::CalculateGemsIntoCoins(*this);
}
void HUD::GemsConvertedIntoCoins() {
    Store::GemsConvertedIntoCoins(*this);
}
void HUD::ShowSpinMenu() {
    Store::ShowSpinMenu(*this);
}
void HUD::HideSpinMenu() {
    Store::HideSpinMenu(*this);
}

// ---------------------------------------------------------------------------------------------------
// The back key, the hook-up, the explorer's bars and the level's counters

void HUD::SetPlayerSettings() {
    // Looked up by name. If the object is missing, nothing changes and mPlayerController stays as
    // it was; while that is empty, update() tries again on its next run.
    Object* player = engine().find("Player");
    if (!player) return;
    PlayerController* controller = player->getComponent<PlayerController>();
    // Assigned before the null test, so a Player object without the controller clears an old ref
    // instead of leaving it in use.
    mPlayerController = controller;
    if (!controller) return;
    // The explorer's marker belongs to the map overlay, which draws its own; in the 3D view it would lie
    // under the explorer's feet and pulse with it. The marker keeps its place and its pulse, unseen.
    if (Object* arrow = controller->mMapArrow.get())
        if (auto* mesh = arrow->getComponent<platform::MeshRenderer>()) mesh->setEnabled(false);
    playerHealthBarSlider = componentOf<platform::Slider>(mPlayerHealthBar);
    // The maximum is the health at this moment, so this has to run while the explorer is at full
    // strength: called at 60 of 100, it would make 60 count as a full bar. The torch below works
    // the same way.
    if (platform::Slider* bar = playerHealthBarSlider.get())
        bar->setMaxValue(static_cast<float>(controller->mPlayerHealth));
    playerTorchSlider = componentOf<platform::Slider>(mPlayerTorch);
    if (platform::Slider* bar = playerTorchSlider.get())
        bar->setMaxValue(static_cast<float>(controller->mPlayerTorchFuel));
    playerVisibilitySlider = componentOf<platform::Slider>(mPlayerVisibilityCounter);
    if (platform::Slider* bar = playerVisibilitySlider.get()) {
        // The maximum goes first so that the value 1 lies within the range. It matches what
        // lateUpdate() writes while no power runs: 1 - 0 = 1.
        bar->setMaxValue(1.f);
        bar->setValue(1.f);
    }
}

void HUD::update() {
    if (engine().input().backKeyDown()) {
        // The first row that matches acts, and only that one. The store's dialogs come first: the
        // exchange dialog lies over the store panel, and closing the store under it would resume play
        // with the dialog still on screen, over the pause button.
        std::vector<Object*> offers;
        // The open dialogs are gathered before any is closed, so closing one cannot change the
        // test for the rest, and a single press closes them all.
        for (const ObjectRef* dialog : {&mHealthMenu, &mVisiblePowerMenu, &mWeaponsMenu, &mFuelMenu,
                                        &mConvertGemsIntoCoinsMenu, &mNeedToBuyCoinsAndGemsDialog})
            if (shown(*dialog)) offers.push_back(dialog->get());
        if (!offers.empty()) {
            for (Object* dialog : offers) HideCurrentDialog(dialog);
        } else if (shown(mStoreMenu)) {
            HideStore();
        } else if (shown(mRateUsMenu)) {
            // Tested before the level-complete dialog, because both can be on screen together; in
            // the other order the first press would go to Home() instead of closing the question.
            show(mRateUsMenu, false);
        } else if (shown(mPauseMenu)) {
            ResumeGame();
        } else if (shown(mLevelFailMenu) || shown(mLevelCompleteMenu)) {
            Home();
        } else if (shown(mObjectiveMenu)) {
            HideObjectiveDialog();
        } else if (GameConstants::currentGameState == GameConstants::Level_Play) {
            PauseGame();
        }
    }
    // Covers an explorer that appears after start() or whose ref has become empty; once found, the
    // lookup by name is no longer repeated.
    if (!mPlayerController) SetPlayerSettings();
}

void HUD::lateUpdate() {
    // SetPlayerSettings() fills this ref, so without it the hook-up has not taken place and the
    // other two bars are left alone as well.
    if (platform::Slider* health = playerHealthBarSlider.get()) {
        if (PlayerController* player = mPlayerController.get()) {
            health->setValue(static_cast<float>(player->mPlayerHealth));
            if (platform::Slider* torch = playerTorchSlider.get())
                torch->setValue(static_cast<float>(player->mPlayerTorchFuel));
            // The bar fills as the time runs out: with maximum 30 and 12 seconds left the value is
            // 18. A BarView set to SecondsLeft takes it from the maximum again and shows 12s.
            if (platform::Slider* visibility = playerVisibilitySlider.get())
                visibility->setValue(visibility->maxValue() - static_cast<float>(player->mVisibilityCounter));
        }
    }
    // Written from the level's counters on every late update, so whoever changes a counter need
    // not tell the HUD.
    if (platform::Text* coins = mCoinsCollectTxt.get())
        coins->text = std::to_string(GameConstants::collectCoinsInLevel);
    if (platform::Text* gems = mGemsCollectTxt.get())
        gems->text = std::to_string(GameConstants::collectGemsInLevel);
}
