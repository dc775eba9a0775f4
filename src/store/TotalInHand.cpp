/*
 * Fills a text with the held coin or gem total, chosen by its object's tag, whenever the component
 * is enabled.
 */
#include "store/TotalInHand.h"

#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"
#include "store/CurrencyDisplay.h"

void TotalInHand::onEnable() {
    auto* text = getComponent<platform::Text>();
    if (!text) return;
    // An object with neither tag keeps the text it already had.
    if (object().compareTag(tags::CoinsInHand))
        text->text = CurrencyDisplay::formatN0(GameConstants::currentCoinsInHand);
    else if (object().compareTag(tags::GemsInHand))
        text->text = CurrencyDisplay::formatN0(GameConstants::currentGemInHand);
}
