// The store's panels on the 1280 x 720 interface canvas: the store panel with its offer dialogs
// (weapons, invisibility, and in a level torch fuel and health), the gem exchange and the shortage
// dialog. The builders make the objects (hidden, dialogs sliding in with DialogAnimation); the binders
// hand them to a host's fields and bind every button to the host's operation of that name.
//
//     StorePanels::Panels store = StorePanels::buildLevel(engine, hudRoot);
//     StorePanels::bindLevel(hud, store);
#pragma once

#include <array>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace platform {
class Engine;
class Image;
}  // namespace platform

class StorePanels {
  public:
    StorePanels() = delete;

    // What the builders make. Level-only entries stay empty in the menu's store.
    struct Panels {
        platform::Object* mStoreMenu = nullptr;
        platform::Object* mWeaponsMenu = nullptr;
        platform::Object* mVisiblePowerMenu = nullptr;
        platform::Object* mFuelMenu = nullptr;
        platform::Object* mHealthMenu = nullptr;
        platform::Object* mConvertGemsIntoCoinsMenu = nullptr;
        platform::Object* mNeedToBuyCoinsAndGemsDialog = nullptr;
        platform::Object* mWeapons = nullptr;                // parent of the weapon offers "0" .. "2"
        platform::Object* mGemsForConvert = nullptr;         // the gem-count input field
        platform::Object* mCoinsForConvert = nullptr;        // the coins the exchange gives
        platform::Object* mGemsLimitInConvertion = nullptr;  // the limit message

        // The store panel's controls.
        platform::Button* closeStore = nullptr;
        platform::Button* leaveStore = nullptr;
        platform::Button* showWeapons = nullptr;
        platform::Button* showInvisiblePower = nullptr;
        platform::Button* showFuel = nullptr;
        platform::Button* showHealth = nullptr;
        platform::Button* showConvert = nullptr;
        // Offers, by offer index (objects named "0", "1", "2").
        std::array<platform::Button*, 3> weaponOffers{};
        std::array<platform::Button*, 3> visiblePowerOffers{};
        std::array<platform::Button*, 3> fuelOffers{};
        std::array<platform::Button*, 3> healthOffers{};
        // Each dialog's close control.
        platform::Button* closeWeapons = nullptr;
        platform::Button* closeVisiblePower = nullptr;
        platform::Button* closeFuel = nullptr;
        platform::Button* closeHealth = nullptr;
        platform::Button* closeConvert = nullptr;
        platform::Button* closeShortage = nullptr;
        platform::Button* dismissShortage = nullptr;
        // The exchange's confirm control, and the shortage dialog's way to the fortune wheel.
        platform::Button* convert = nullptr;
        platform::Button* shortageToWheel = nullptr;
    };

    // The level's store (a merchant opens it): weapons, invisibility, torch fuel, health and the exchange.
    static Panels buildLevel(platform::Engine& engine, platform::Object& parent);
    // The home scene's store: weapons, invisibility and the exchange.
    static Panels buildMenu(platform::Engine& engine, platform::Object& parent);

    // The level interface takes the panels into its scene fields (it takes the exchange's field and texts
    // into its own at start) and its operations onto the buttons.
    template <class Host>
    static void bindLevel(Host& hud, const Panels& panels);
    // The main menu takes the panels, and the exchange's field and texts, into its fields.
    template <class Host>
    static void bindMenu(Host& menu, const Panels& panels);

    // --- building blocks, shared with the wheel panel ---
    struct Style {
        static constexpr platform::Color kOverlay{0.02f, 0.015f, 0.01f, 0.74f};
        static constexpr platform::Color kRim{0.84f, 0.63f, 0.27f, 1.f};
        static constexpr platform::Color kCard{0.19f, 0.12f, 0.07f, 1.f};
        static constexpr platform::Color kTile{0.30f, 0.20f, 0.11f, 1.f};
        static constexpr platform::Color kInset{0.11f, 0.07f, 0.04f, 1.f};
        static constexpr platform::Color kGold{1.f, 0.84f, 0.45f, 1.f};
        static constexpr platform::Color kSand{0.93f, 0.86f, 0.70f, 1.f};
        static constexpr platform::Color kDark{0.17f, 0.10f, 0.04f, 1.f};
        static constexpr platform::Color kButton{0.88f, 0.66f, 0.26f, 1.f};
        static constexpr platform::Color kQuietButton{0.42f, 0.30f, 0.18f, 1.f};
        static constexpr platform::Color kClose{0.66f, 0.20f, 0.13f, 1.f};
        static constexpr platform::Color kWarning{1.f, 0.58f, 0.45f, 1.f};
        static constexpr platform::Color kOwned{0.50f, 0.85f, 0.45f, 1.f};
    };
    static platform::Image& image(platform::Object& object, const char* sprite, platform::Color color);
    static platform::Text& label(platform::Engine& engine, std::string name, platform::Object& parent,
                                 std::string text, float fontSize, platform::Color color,
                                 platform::Vec2 anchor, platform::Vec2 size,
                                 platform::Vec2 position = {0, 0});
    // A rounded button with a centred caption.
    static platform::Button& button(platform::Engine& engine, std::string name, platform::Object& parent,
                                    std::string caption, platform::Color color, platform::Vec2 size,
                                    platform::Vec2 position, platform::Vec2 anchor = {0.5f, 0.5f});

    // A full-screen dimmed dialog (hidden) holding a card with a title, an optional subtitle, the totals
    // (unless told not to) and a close control in its top-right corner; with `slides` the card slides
    // in (a DialogAnimation on the dialog's child "Slide", which holds the card) over the dimming.
    struct Frame {
        platform::Object* dialog;
        platform::Object* card;
        platform::Button* close;
    };
    static Frame frame(platform::Engine& engine, std::string name, platform::Object& parent,
                       platform::Vec2 cardSize, std::string title, std::string subtitle, bool slides,
                       bool withTotals = true);
    // The coin and gem totals in a row (texts tagged "CoinsInHand" and "GemsInHand"), at the card's top
    // right.
    static void totals(platform::Engine& engine, platform::Object& card);
    // A small dark tag with a coin or gem and a figure.
    static platform::Object& priceTag(platform::Engine& engine, std::string name, platform::Object& parent,
                                      bool gems, int price, platform::Vec2 size, platform::Vec2 position,
                                      platform::Vec2 anchor);

  private:
    static Panels build(platform::Engine& engine, platform::Object& parent, bool level);
};

// ---------------------------------------------------------------------------------------------------

namespace store_panels_detail {

inline void assign(platform::ObjectRef& field, platform::Object* object) {
    field = object;
}
template <class T>
void assign(platform::Ref<T>& field, platform::Object* object) {
    field = object ? object->getComponent<T>() : nullptr;
}

template <class Host>
void bindCommon(Host& host, const StorePanels::Panels& p) {
    using platform::Object;
    assign(host.mStoreMenu, p.mStoreMenu);
    assign(host.mVisiblePowerMenu, p.mVisiblePowerMenu);
    assign(host.mWeaponsMenu, p.mWeaponsMenu);
    assign(host.mConvertGemsIntoCoinsMenu, p.mConvertGemsIntoCoinsMenu);
    assign(host.mNeedToBuyCoinsAndGemsDialog, p.mNeedToBuyCoinsAndGemsDialog);
    assign(host.mWeapons, p.mWeapons);
    assign(host.mGemsForConvert, p.mGemsForConvert);
    assign(host.mCoinsForConvert, p.mCoinsForConvert);
    assign(host.mGemsLimitInConvertion, p.mGemsLimitInConvertion);

    for (platform::Button* b : {p.closeStore, p.leaveStore}) b->bind("HideStore", host, &Host::HideStore);
    p.showWeapons->bind("ShowWeaponsDialog", host, &Host::ShowWeaponsDialog);
    p.showInvisiblePower->bind("ShowInvisiblePowerDialog", host, &Host::ShowInvisiblePowerDialog);
    p.showConvert->bind("ShowConverGemsIntoCoinsDialog", host, &Host::ShowConverGemsIntoCoinsDialog);
    for (platform::Button* b : p.weaponOffers)
        b->bind("AddWeaponOnGems", host, &Host::AddWeaponOnGems, &b->object());
    for (platform::Button* b : p.visiblePowerOffers)
        b->bind("AddVisiblePowerOnGems", host, &Host::AddVisiblePowerOnGems, &b->object());
    const std::pair<platform::Button*, Object*> closes[] = {
        {p.closeWeapons, p.mWeaponsMenu},
        {p.closeVisiblePower, p.mVisiblePowerMenu},
        {p.closeConvert, p.mConvertGemsIntoCoinsMenu},
        {p.closeShortage, p.mNeedToBuyCoinsAndGemsDialog},
        {p.dismissShortage, p.mNeedToBuyCoinsAndGemsDialog},
    };
    for (const auto& [b, dialog] : closes)
        b->bind("HideCurrentDialog", host, &Host::HideCurrentDialog, dialog);
    p.convert->bind("GemsConvertedIntoCoins", host, &Host::GemsConvertedIntoCoins);
    p.shortageToWheel->bind("ShowSpinMenu", host, &Host::ShowSpinMenu);

    // Every change of the gem count recomputes the preview.
    if (auto* field = p.mGemsForConvert->getComponent<platform::InputField>()) {
        platform::Ref<Host> target(&host);
        field->onValueChanged = [target](const std::string&) {
            if (Host* h = target.get()) h->CalculateGemsIntoCoins();
        };
    }
}

}  // namespace store_panels_detail

template <class Host>
void StorePanels::bindLevel(Host& hud, const Panels& p) {
    store_panels_detail::bindCommon(hud, p);
    store_panels_detail::assign(hud.mFuelMenu, p.mFuelMenu);
    store_panels_detail::assign(hud.mHealthMenu, p.mHealthMenu);
    p.showFuel->bind("ShowFuelDialog", hud, &Host::ShowFuelDialog);
    p.showHealth->bind("ShowHealthDialog", hud, &Host::ShowHealthDialog);
    for (platform::Button* b : p.fuelOffers)
        b->bind("AddExtraFuelOnCoins", hud, &Host::AddExtraFuelOnCoins, &b->object());
    for (platform::Button* b : p.healthOffers)
        b->bind("AddExtraHealthOnCoins", hud, &Host::AddExtraHealthOnCoins, &b->object());
    p.closeFuel->bind("HideCurrentDialog", hud, &Host::HideCurrentDialog, p.mFuelMenu);
    p.closeHealth->bind("HideCurrentDialog", hud, &Host::HideCurrentDialog, p.mHealthMenu);
}

template <class Host>
void StorePanels::bindMenu(Host& menu, const Panels& p) {
    store_panels_detail::bindCommon(menu, p);
    store_panels_detail::assign(menu.mGemsConvertInFd, p.mGemsForConvert);
    store_panels_detail::assign(menu.mCoinsConvertTxt, p.mCoinsForConvert);
    store_panels_detail::assign(menu.mGemsLimitTxt, p.mGemsLimitInConvertion);
}
