// The main menu's refresh of the totals on its texts; the store and the wheel themselves run in the
// store's own code (MainMenu.h forwards to it).
#include "menu/MainMenu.h"
#include "platform/ui/Text.h"
#include "store/CurrencyDisplay.h"

void MainMenu::UpdateCoinsAndGemsText() {
    CurrencyDisplay::UpdateCoinsAndGemsText(CurrencyDisplay::Pulse::Off);
}

platform::Sequence MainMenu::showCountDigitAnimation(int pMaxLimit, platform::Ref<platform::Text> pTxt) {
    return CurrencyDisplay::showCountDigitAnimation(pMaxLimit, pTxt);
}
