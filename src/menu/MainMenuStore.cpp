// The menu's side of the store and the fortune wheel: opening and closing them from the main menu and
// the refresh of the totals on its texts. The offers, the exchange and the wheel itself come with the
// store's own code.
#include "audio/SoundManager.h"
#include "menu/MainMenu.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "state/GameConstants.h"
#include "store/CurrencyDisplay.h"

using platform::Object;

namespace {

constexpr int kButtonClickSound = 0;

void playSound(int id) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(id);
}

// Shows or hides a panel; false when the scene has no such panel, which ends the operation.
bool show(const platform::ObjectRef& object, bool shown) {
    Object* o = object.get();
    if (!o) return false;
    o->setActive(shown);
    return true;
}

}  // namespace

void MainMenu::ShowStoreDialog() {
    isStoreOpened = true;
    if (!show(mStoreMenu, true)) return;
    show(mMainMenu, false);
    UpdateCoinsAndGemsText();
}

void MainMenu::HideStore() {
    isStoreOpened = false;
    playSound(kButtonClickSound);
    GameConstants::currentGameState = GameConstants::Level_Play;
    show(mStoreMenu, false);
    show(mMainMenu, true);
}

void MainMenu::ShowSpinMenu() {
    playSound(kButtonClickSound);
    if (!show(mNeedToBuyCoinsAndGemsDialog, false)) return;
    show(spinMenu, true);
}

void MainMenu::HideSpinMenu() {
    playSound(kButtonClickSound);
    show(spinMenu, false);
}

void MainMenu::UpdateCoinsAndGemsText() {
    CurrencyDisplay::UpdateCoinsAndGemsText(CurrencyDisplay::Pulse::Off);
}

platform::Sequence MainMenu::showCountDigitAnimation(int pMaxLimit, platform::Ref<platform::Text> pTxt) {
    return CurrencyDisplay::showCountDigitAnimation(pMaxLimit, pTxt);
}
