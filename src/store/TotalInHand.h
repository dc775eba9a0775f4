// A coin or gem total on screen: the text tagged "CoinsInHand" or "GemsInHand" that carries it shows
// what the player holds from the moment it is shown. A panel hidden while the totals changed (the
// store behind an offer dialog, the menu behind the store) is never shown with the old figure;
// changes while it is on screen come through CurrencyDisplay's refresh.
#pragma once

#include "platform/core/Component.h"

class TotalInHand : public platform::ComponentOf<TotalInHand> {
  public:
    void onEnable() override;
};
