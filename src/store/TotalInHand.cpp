#include "store/TotalInHand.h"

#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "state/GameConstants.h"
#include "store/CurrencyDisplay.h"

void TotalInHand::onEnable() {
    auto* text = getComponent<platform::Text>();
    if (!text) return;
    if (object().compareTag(CurrencyDisplay::CoinsInHandTag))
        text->text = CurrencyDisplay::formatN0(GameConstants::currentCoinsInHand);
    else if (object().compareTag(CurrencyDisplay::GemsInHandTag))
        text->text = CurrencyDisplay::formatN0(GameConstants::currentGemInHand);
}
