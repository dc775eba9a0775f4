// The store's operations, written once for its two hosts: the level interface (HUD), where a merchant
// opens the store and it also sells torch fuel and health for the running level, and the main menu
// (MainMenu). Each host keeps the store's fields under their own names and forwards its operations:
//     void HUD::HideCurrentDialog(platform::Object* p) { Store::HideCurrentDialog(*this, p); }
// A host with an `mHUDMenu` field is the level's; one with `mMainMenu` is the menu's.
#pragma once

#include <concepts>
#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

class PlayerController;

// What the store works on, read from its host's fields for one call. Panels are plain pointers valid for
// that call only; the two fields the store writes are references into the host.
struct StoreHost {
    enum class Kind : uint8_t { Level, Menu };

    Kind kind;
    platform::Component& component;
    bool& isStoreOpened;

    // Both hosts.
    platform::Object* mStoreMenu = nullptr;
    platform::Object* mVisiblePowerMenu = nullptr;
    platform::Object* mWeaponsMenu = nullptr;
    platform::Object* mConvertGemsIntoCoinsMenu = nullptr;
    platform::Object* mNeedToBuyCoinsAndGemsDialog = nullptr;
    platform::Object* mWeapons = nullptr;
    platform::Object* spinMenu = nullptr;
    platform::InputField* mGemsConvertInFd = nullptr;
    platform::Text* mCoinsConvertTxt = nullptr;
    platform::Text* mGemsLimitTxt = nullptr;

    // The level only.
    platform::Object* mFuelMenu = nullptr;
    platform::Object* mHealthMenu = nullptr;
    platform::ObjectRef* currentMerchant = nullptr;
    platform::Object* mMerchantParticals = nullptr;
    platform::Object* mJoyStick = nullptr;
    platform::Object* mVisblePowerBtn = nullptr;
    platform::Object* mHUDMenu = nullptr;
    platform::Object* mMap = nullptr;
    PlayerController* player = nullptr;
    // The weapon bar's ShowNextWeapon with no button, where the host has one.
    void (*showNextWeapon)(platform::Component& host) = nullptr;

    // The menu only.
    platform::Object* mMainMenu = nullptr;

    bool level() const { return kind == Kind::Level; }
};

template <class Host>
concept LevelStoreHost = requires(Host& h) {
    h.mHUDMenu;
};
template <class Host>
concept MenuStoreHost = requires(Host& h) {
    h.mMainMenu;
};
template <class Host>
concept StoreHostComponent = std::derived_from<Host, platform::Component> &&
    (LevelStoreHost<Host> || MenuStoreHost<Host>);

class Store {
  public:
    Store() = delete;

    // Opening and closing the store.
    // Level: pauses, releases the joystick and hides the in-play panel; the merchant greets after 1.2 s
    // and the store opens 2 s later (ShowMerchantInGame, a timed sequence on the host).
    template <StoreHostComponent Host>
    static void ShowStoreDialog(Host& host, platform::ObjectRef pMerchant) {
        showStoreDialog(hostOf(host), pMerchant, ShowMerchantInGame(host, pMerchant));
    }
    // Menu: opens the store over the main menu, without a sound.
    template <StoreHostComponent Host>
    static void ShowStoreDialog(Host& host) {
        showStoreDialog(hostOf(host), {}, {});
    }
    template <StoreHostComponent Host>
    static platform::Sequence ShowMerchantInGame(Host& host, platform::ObjectRef pMerchant) {
        return merchantArrives(platform::Ref<platform::Component>(&host), &viewOf<Host>, pMerchant);
    }
    // Back to play (level) or to the main menu; in the level the merchant vanishes into its effect.
    template <StoreHostComponent Host>
    static void HideStore(Host& host) {
        hideStore(hostOf(host));
    }

    // The offer dialogs; each takes the store panel's place.
    template <StoreHostComponent Host>
    static void ShowWeaponsDialog(Host& host) {
        showOfferDialog(hostOf(host), Offers::Weapon);
    }
    template <StoreHostComponent Host>
    static void ShowInvisiblePowerDialog(Host& host) {
        showOfferDialog(hostOf(host), Offers::VisiblePower);
    }
    template <StoreHostComponent Host>
    static void ShowFuelDialog(Host& host) {
        showOfferDialog(hostOf(host), Offers::Fuel);
    }
    template <StoreHostComponent Host>
    static void ShowHealthDialog(Host& host) {
        showOfferDialog(hostOf(host), Offers::Health);
    }
    // Closes a dialog: back to the store if it is open, else back to what was below (in the level, the
    // end of the level-3 weapon introduction returns to play).
    template <StoreHostComponent Host>
    static void HideCurrentDialog(Host& host, platform::Object* pCurrentDialog) {
        hideCurrentDialog(hostOf(host), pCurrentDialog);
    }

    // Buying: the pressed offer's object is named "0", "1" or "2", its index in the price tables.
    template <StoreHostComponent Host>
    static void AddWeaponOnGems(Host& host, platform::Object* pWeaponIndex) {
        buy(hostOf(host), Offers::Weapon, pWeaponIndex);
    }
    template <StoreHostComponent Host>
    static void AddVisiblePowerOnGems(Host& host, platform::Object* pVisiblePowerIndex) {
        buy(hostOf(host), Offers::VisiblePower, pVisiblePowerIndex);
    }
    template <StoreHostComponent Host>
    static void AddExtraFuelOnCoins(Host& host, platform::Object* pFuelPercentIndex) {
        buy(hostOf(host), Offers::Fuel, pFuelPercentIndex);
    }
    template <StoreHostComponent Host>
    static void AddExtraHealthOnCoins(Host& host, platform::Object* pHealthPercentIndex) {
        buy(hostOf(host), Offers::Health, pHealthPercentIndex);
    }

    // Exchanging gems for coins at GameConstants::Default_Gems_In_Coins_Rate.
    template <StoreHostComponent Host>
    static void ShowConverGemsIntoCoinsDialog(Host& host) {
        showConvertDialog(hostOf(host));
    }
    // The preview for the gem count in the field; a count that does not parse, or is negative, changes
    // nothing.
    template <StoreHostComponent Host>
    static void CalculateGemsIntoCoins(Host& host) {
        calculateGemsIntoCoins(hostOf(host));
    }
    template <StoreHostComponent Host>
    static void GemsConvertedIntoCoins(Host& host) {
        gemsConvertedIntoCoins(hostOf(host));
    }
    // The totals in the exchange dialog show what they would be after exchanging pGems gems, marked as
    // a preview ("→ 1,300"), and shake. Totals elsewhere (the store behind the dialog) keep showing
    // what the player holds until the exchange is made.
    template <StoreHostComponent Host>
    static void PredictCoinsAndGemsText(Host& host, int pGems) {
        predictCoinsAndGemsText(hostOf(host), pGems);
    }

    // The fortune wheel's panel (the shortage dialog's way out).
    template <StoreHostComponent Host>
    static void ShowSpinMenu(Host& host) {
        showSpinMenu(hostOf(host));
    }
    template <StoreHostComponent Host>
    static void HideSpinMenu(Host& host) {
        hideSpinMenu(hostOf(host));
    }

    // A whole decimal number in the signed 32-bit range, as an offer's name or the gem-count field holds
    // it: optional spaces around, an optional sign, digits. Anything else gives no value.
    static std::optional<int> parseWholeNumber(std::string_view text);

    // The host's fields for one call.
    template <StoreHostComponent Host>
    static StoreHost hostOf(Host& host);

  private:
    enum class Offers : uint8_t { Weapon, VisiblePower, Fuel, Health };

    template <StoreHostComponent Host>
    static StoreHost viewOf(platform::Component& host) {
        return hostOf(static_cast<Host&>(host));
    }

    static void showStoreDialog(const StoreHost& host, platform::ObjectRef pMerchant,
                                platform::Sequence greeting);
    static platform::Sequence merchantArrives(platform::Ref<platform::Component> host,
                                              StoreHost (*view)(platform::Component&),
                                              platform::ObjectRef pMerchant);
    static void hideStore(const StoreHost& host);
    static void showOfferDialog(const StoreHost& host, Offers offers);
    static void hideCurrentDialog(const StoreHost& host, platform::Object* pCurrentDialog);
    static void buy(const StoreHost& host, Offers offers, platform::Object* pressed);
    static void showConvertDialog(const StoreHost& host);
    static void calculateGemsIntoCoins(const StoreHost& host);
    static void gemsConvertedIntoCoins(const StoreHost& host);
    static void predictCoinsAndGemsText(const StoreHost& host, int pGems);
    static void showSpinMenu(const StoreHost& host);
    static void hideSpinMenu(const StoreHost& host);
    static void refreshTotals(const StoreHost& host);
};

// ---------------------------------------------------------------------------------------------------

namespace store_detail {

// A host's reference field as an object: an object reference, a component reference or a raw pointer.
inline platform::Object* objectOf(const platform::ObjectRef& ref) {
    return ref.get();
}
template <class T>
platform::Object* objectOf(const platform::Ref<T>& ref) {
    T* target = ref.get();
    return target ? &target->object() : nullptr;
}
inline platform::Object* objectOf(platform::Object* object) {
    return object;
}

// A widget field: a reference to the widget itself, or to the object that carries it.
template <class W, class T>
W* widgetOf(const platform::Ref<T>& ref) {
    if constexpr (std::is_same_v<T, W>) {
        return ref.get();
    } else {
        platform::Object* object = objectOf(ref);
        return object ? object->getComponent<W>() : nullptr;
    }
}

}  // namespace store_detail

template <StoreHostComponent Host>
StoreHost Store::hostOf(Host& host) {
    using store_detail::objectOf;
    using store_detail::widgetOf;
    constexpr bool level = LevelStoreHost<Host>;
    StoreHost h{level ? StoreHost::Kind::Level : StoreHost::Kind::Menu, host, host.isStoreOpened};
    h.mStoreMenu = objectOf(host.mStoreMenu);
    h.mVisiblePowerMenu = objectOf(host.mVisiblePowerMenu);
    h.mWeaponsMenu = objectOf(host.mWeaponsMenu);
    h.mConvertGemsIntoCoinsMenu = objectOf(host.mConvertGemsIntoCoinsMenu);
    h.mNeedToBuyCoinsAndGemsDialog = objectOf(host.mNeedToBuyCoinsAndGemsDialog);
    h.mWeapons = objectOf(host.mWeapons);
    h.spinMenu = objectOf(host.spinMenu);
    h.mGemsConvertInFd = widgetOf<platform::InputField>(host.mGemsConvertInFd);
    h.mCoinsConvertTxt = widgetOf<platform::Text>(host.mCoinsConvertTxt);
    h.mGemsLimitTxt = widgetOf<platform::Text>(host.mGemsLimitTxt);
    if constexpr (level) {
        h.mFuelMenu = objectOf(host.mFuelMenu);
        h.mHealthMenu = objectOf(host.mHealthMenu);
        h.currentMerchant = &host.currentMerchant;
        h.mMerchantParticals = objectOf(host.mMerchantParticals);
        h.mJoyStick = objectOf(host.mJoyStick);
        h.mVisblePowerBtn = objectOf(host.mVisblePowerBtn);
        h.mHUDMenu = objectOf(host.mHUDMenu);
        h.mMap = objectOf(host.mMap);
        h.player = host.mPlayerController.get();
        // The weapon bar belongs to the level interface; until it has one the introduction ends unarmed.
        if constexpr (requires(Host & x) { x.ShowNextWeapon(nullptr); })
            h.showNextWeapon = [](platform::Component& c) { static_cast<Host&>(c).ShowNextWeapon(nullptr); };
    } else {
        h.mMainMenu = objectOf(host.mMainMenu);
    }
    return h;
}
