#include "store/Store.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "actors/PlayerController.h"
#include "audio/SoundIds.h"
#include "audio/SoundManager.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectAccess.h"
#include "platform/core/Trace.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Joystick.h"
#include "state/ClipNames.h"
#include "state/GameConstants.h"
#include "state/GameEvents.h"
#include "state/GameTags.h"
#include "state/Purse.h"
#include "state/SavedProgress.h"
#include "store/CurrencyDisplay.h"

using platform::Object;
using platform::ObjectRef;
using platform::Sequence;
using platform::show;
using platform::shown;

namespace {

constexpr float kGreetingDelay = 1.2f;
constexpr float kStoreOpensAfterGreeting = 2.f;
constexpr float kPredictShake = 0.15f;
constexpr float kPredictShakeSeconds = 1.f;

// The offer markers of a weapon offer: child 0 is shown while the weapon is not owned; 0 and 2 go once
// it is.
constexpr size_t kWeaponNotOwnedMarker = 0;
constexpr size_t kWeaponSecondMarker = 2;

void showChild(Object* parent, size_t index, bool shown) {
    if (parent) show(parent->child(index), shown);
}

// A moment of the store, with the fields `fields()` makes (only while the trace is on).
template <class Fields>
void record(GameMoment moment, Fields fields) {
    platform::engine().trace().record(GameEvents::kGame, [&] {
        nlohmann::json data = fields();
        data["event"] = moment.name;
        return data;
    });
}

// The level's full health or fuel: the table entry at the level being played.
std::optional<int> levelMaximum(const std::array<int, 30>& table) {
    const int level = GameConstants::currentLevel;
    if (level < 0 || level >= static_cast<int>(table.size())) return std::nullopt;
    return table[static_cast<size_t>(level)];
}

// The weapon introduction of level 3: the weapon dialog opened by the level, not by a merchant.
bool duringWeaponIntroduction(const StoreHost& host) {
    return host.level() && GameConstants::currentLevel == GameConstants::Weapon_Introduced_Level &&
           !host.isStoreOpened;
}

// The introduction is over: back to play, armed with the first weapon if it is owned.
void endWeaponIntroduction(const StoreHost& host, bool equipFirstWeapon) {
    show(host.mHUDMenu, true);
    show(host.mMap, true);
    GameConstants::currentGameState = GameConstants::Level_Play;
    if (!equipFirstWeapon || !GameConstants::unlockedWeapons[0]) return;
    if (host.showNextWeapon) {
        host.showNextWeapon(host.component);
    } else {
        platform::Log::once(
            "store.no-weapon-bar",
            "Store: the level interface has no ShowNextWeapon; the first weapon is not equipped");
    }
}

// One row of the price tables: what an offer costs, in which currency, and where its dialog is.
struct Offer {
    bool gems;
    int price;
};

Offer offerOf(int index, bool weapon, bool visiblePower, bool fuel) {
    const auto i = static_cast<size_t>(index);
    if (weapon) return {true, GameConstants::Required_Gems_For_Weapon[i]};
    if (visiblePower) return {true, GameConstants::Required_Gems_For_Invisible_Power[i]};
    if (fuel) return {false, GameConstants::Required_Coins_For_Fuel_Percent[i]};
    return {false, GameConstants::Required_Coins_For_Health_Percent[i]};
}

}  // namespace

std::optional<int> Store::parseWholeNumber(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || !digit(text.front())) return std::nullopt;
    }
    if (text.empty() || !digit(text.back())) return std::nullopt;
    // from_chars takes a leading minus but no plus, and reports a value outside int's range.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

void Store::refreshTotals(const StoreHost& host) {
    CurrencyDisplay::UpdateCoinsAndGemsText(host.level() ? CurrencyDisplay::Pulse::On
                                                         : CurrencyDisplay::Pulse::Off);
}

// ---------------------------------------------------------------------------------------------------
// Opening and closing the store

void Store::showStoreDialog(const StoreHost& host, ObjectRef pMerchant, Sequence greeting) {
    host.isStoreOpened = true;
    if (host.level()) {
        GameConstants::currentGameState = GameConstants::Level_Paused;
        if (host.currentMerchant) *host.currentMerchant = pMerchant;
        record(GameEvents::kShowStoreDialog, [&] {
            return nlohmann::json{{"state", GameConstants::currentGameState}};
        });
        host.component.startSequence(std::move(greeting));
        return;
    }
    show(host.mStoreMenu, true);
    show(host.mMainMenu, false);
    refreshTotals(host);
}

Sequence Store::merchantArrives(platform::Ref<platform::Component> hostRef,
                                StoreHost (*view)(platform::Component&), ObjectRef pMerchant) {
    {
        platform::Component* component = hostRef.get();
        if (!component) co_return;
        const StoreHost host = view(*component);
        // The joystick lets go, so the explorer stops where the merchant met it.
        if (Object* stick = host.mJoyStick)
            if (auto* joystick = stick->getComponent<platform::Joystick>()) joystick->release();
        show(host.mHUDMenu, false);
        show(host.mMap, false);
    }
    co_await platform::waitSeconds(kGreetingDelay);
    playVoiceOver(VoiceLine::MerchantGreeting);
    if (Object* merchant = pMerchant.get())
        if (auto* animation = merchant->getComponentInChildren<platform::AnimationPlayer>())
            animation->crossFade(clips::merchant::Greeting);
    co_await platform::waitSeconds(kStoreOpensAfterGreeting);
    platform::Component* component = hostRef.get();
    if (!component) co_return;
    const StoreHost host = view(*component);
    playMusic(Music::OtherMenu);
    show(host.mStoreMenu, true);
    refreshTotals(host);
}

void Store::hideStore(const StoreHost& host) {
    host.isStoreOpened = false;
    playSound(SoundEffect::ButtonClick);
    if (host.level()) playMusic(Music::GamePlay);
    GameConstants::currentGameState = GameConstants::Level_Play;
    show(host.mStoreMenu, false);
    if (!host.level()) {
        show(host.mMainMenu, true);
        return;
    }
    show(host.mHUDMenu, true);
    show(host.mMap, true);
    // The merchant serves once: it vanishes into its effect, and a second close finds it gone.
    Object* merchant = host.currentMerchant ? host.currentMerchant->get() : nullptr;
    if (!merchant) return;
    platform::Engine& engine = host.component.engine();
    if (Object* effect = host.mMerchantParticals)
        engine.instantiate(*effect, merchant->position(), platform::identityRotation());
    engine.destroy(*merchant);
    if (host.player) host.player->setMerchantAppear(false);
}

// ---------------------------------------------------------------------------------------------------
// Offer dialogs

void Store::showOfferDialog(const StoreHost& host, Offers offers) {
    show(host.mStoreMenu, false);
    playSound(SoundEffect::ButtonClick);
    Object* dialog = nullptr;
    switch (offers) {
        case Offers::Weapon:
            dialog = host.mWeaponsMenu;
            for (size_t i = 0; i < GameConstants::unlockedWeapons.size(); ++i) {
                Object* offer = host.mWeapons ? host.mWeapons->child(i) : nullptr;
                if (GameConstants::unlockedWeapons[i]) {
                    showChild(offer, kWeaponNotOwnedMarker, false);
                    showChild(offer, kWeaponSecondMarker, false);
                } else {
                    showChild(offer, kWeaponNotOwnedMarker, true);
                }
            }
            break;
        case Offers::VisiblePower:
            dialog = host.mVisiblePowerMenu;
            break;
        case Offers::Fuel:
            dialog = host.mFuelMenu;
            break;
        case Offers::Health:
            dialog = host.mHealthMenu;
            break;
    }
    show(dialog, true);
    refreshTotals(host);
}

void Store::hideCurrentDialog(const StoreHost& host, Object* pCurrentDialog) {
    playSound(SoundEffect::ButtonClick);
    if (duringWeaponIntroduction(host)) {
        if (shown(host.mWeaponsMenu)) {
            endWeaponIntroduction(host, true);
        } else if (shown(host.spinMenu)) {
            endWeaponIntroduction(host, false);
        } else if (pCurrentDialog && pCurrentDialog == host.mNeedToBuyCoinsAndGemsDialog) {
            // Too few gems for the first weapon replaced the weapon dialog with the shortage dialog;
            // closing it ends the introduction as closing the weapon dialog would, so the level never
            // stays paused with nothing on screen.
            endWeaponIntroduction(host, true);
        }
    }
    show(pCurrentDialog, false);
    show(host.mStoreMenu, host.isStoreOpened);
}

// ---------------------------------------------------------------------------------------------------
// Buying

void Store::buy(const StoreHost& host, Offers offers, Object* pressed) {
    playSound(SoundEffect::ButtonClick);
    if (!pressed) return;
    const std::optional<int> parsed = parseWholeNumber(pressed->name());
    if (!parsed || *parsed < 0 || *parsed >= 3) return;
    const int index = *parsed;
    const auto i = static_cast<size_t>(index);
    const bool weapon = offers == Offers::Weapon;
    const bool fuel = offers == Offers::Fuel;
    const bool health = offers == Offers::Health;
    if ((fuel || health) && !host.level()) return;

    // Refusals: a weapon already owned; during the weapon introduction any weapon but the first.
    if (weapon) {
        if (GameConstants::unlockedWeapons[i]) return;
        if (duringWeaponIntroduction(host) && index >= 1) return;
    }
    std::optional<int> maximum;
    if (fuel) maximum = levelMaximum(GameConstants::playerTorchInEachLevel);
    if (health) maximum = levelMaximum(GameConstants::playerHealthInEachLevel);
    if ((fuel || health) && !maximum) return;

    const Offer offer = offerOf(index, weapon, offers == Offers::VisiblePower, fuel);
    int& total = offer.gems ? GameConstants::currentGemInHand : GameConstants::currentCoinsInHand;
    if (total < offer.price) {
        Object* dialog = weapon                           ? host.mWeaponsMenu
                         : offers == Offers::VisiblePower ? host.mVisiblePowerMenu
                         : fuel                           ? host.mFuelMenu
                                                          : host.mHealthMenu;
        show(dialog, false);
        show(host.mNeedToBuyCoinsAndGemsDialog, true);
        record(GameEvents::kStoreShortage, [&] {
            return nlohmann::json{{"offer", index}, {"price", offer.price}, {"gems", offer.gems}};
        });
        return;
    }

    Purse::add(total, -static_cast<long long>(offer.price));
    switch (offers) {
        case Offers::Weapon:
            GameConstants::unlockedWeapons[i] = true;
            SavedProgress::store({{SavedProgress::GemsInHand, GameConstants::currentGemInHand},
                                  {SavedProgress::weaponKey(index), 1}});
            break;
        case Offers::VisiblePower:
            Purse::add(GameConstants::paidVisiblePowerTime, GameConstants::Get_Invisible_Power_On_Gems[i]);
            SavedProgress::store(
                {{SavedProgress::GemsInHand, GameConstants::currentGemInHand},
                 {SavedProgress::PaidVisiblePowerTime, GameConstants::paidVisiblePowerTime}});
            break;
        case Offers::Fuel:
        case Offers::Health:
            SavedProgress::store({{SavedProgress::CoinsInHand, GameConstants::currentCoinsInHand}});
            break;
    }

    if (weapon) {
        Object* bought = host.mWeapons ? host.mWeapons->child(i) : nullptr;
        showChild(bought, kWeaponNotOwnedMarker, false);
        showChild(bought, kWeaponSecondMarker, false);
    } else {
        pressed->setActive(false);
    }
    playSound(SoundEffect::CoinsReduced);
    refreshTotals(host);
    record(GameEvents::kStorePurchase, [&] {
        return nlohmann::json{{"offer", index}, {"price", offer.price}, {"gems", offer.gems}};
    });

    switch (offers) {
        case Offers::Weapon:
            // The first offer pulsed through the introduction; it rests at its own size once bought.
            if (duringWeaponIntroduction(host)) {
                host.component.engine().tweens().stopOwnedBy(*pressed);
                pressed->setLocalScale({1, 1, 1});
            }
            break;
        case Offers::VisiblePower:
            show(host.mVisblePowerBtn, true);
            break;
        case Offers::Fuel:
            // Integer division drops the fraction; the price is paid in full whatever the cap takes.
            if (PlayerController* player = host.player) {
                const int gain = GameConstants::Get_Fuel_On_Coins[i] * *maximum / 100;
                player->setPlayerTorchFuel(std::min(player->mPlayerTorchFuel + gain, *maximum));
            }
            break;
        case Offers::Health:
            if (PlayerController* player = host.player) {
                const int gain = GameConstants::Get_Health_On_Coins[i] * *maximum / 100;
                player->mPlayerHealth = std::min(player->mPlayerHealth + gain, *maximum);
            }
            break;
    }
}

// ---------------------------------------------------------------------------------------------------
// Exchanging gems for coins

namespace {

// The gem count in the field, if it is one the exchange can take: a whole number that is not negative.
// (The field's validation lets a leading minus through; a negative count would raise the gems and sink
// the coins, so it counts as text that does not parse.)
std::optional<int> gemCount(const StoreHost& host) {
    if (!host.mGemsConvertInFd) return std::nullopt;
    const std::optional<int> n = Store::parseWholeNumber(host.mGemsConvertInFd->text());
    if (!n || *n < 0) return std::nullopt;
    return n;
}

constexpr long long kRate = GameConstants::Default_Gems_In_Coins_Rate;

}  // namespace

void Store::showConvertDialog(const StoreHost& host) {
    playSound(SoundEffect::ButtonClick);
    if (GameConstants::currentGemInHand <= 0) return;
    if (!host.level()) show(host.mStoreMenu, false);
    show(host.mConvertGemsIntoCoinsMenu, true);
    refreshTotals(host);
}

void Store::calculateGemsIntoCoins(const StoreHost& host) {
    if (!host.mGemsConvertInFd || host.mGemsConvertInFd->text().empty()) return;
    const std::optional<int> n = gemCount(host);
    if (!n) return;
    if (*n > GameConstants::currentGemInHand) {
        refreshTotals(host);
        if (host.mGemsLimitTxt)
            host.mGemsLimitTxt->text = "You've just " +
                                       CurrencyDisplay::formatN0(GameConstants::currentGemInHand) +
                                       " Gem(s) in your hand.";
        return;
    }
    if (host.mCoinsConvertTxt) host.mCoinsConvertTxt->text = CurrencyDisplay::formatN0(*n * kRate);
    predictCoinsAndGemsText(host, *n);
    if (host.mGemsLimitTxt) host.mGemsLimitTxt->text.clear();
}

void Store::predictCoinsAndGemsText(const StoreHost& host, int pGems) {
    platform::Engine& engine = platform::engine();
    const Object* dialog = host.mConvertGemsIntoCoinsMenu;
    auto inDialog = [dialog](const Object* o) {
        for (; o; o = o->parent())
            if (o == dialog) return true;
        return false;
    };
    auto write = [&](platform::Tag tag, long long value) {
        const std::string figure = CurrencyDisplay::formatPreview(value);
        for (Object* o : engine.findAllTagged(tag)) {
            if (!inDialog(o)) continue;
            auto* text = o->getComponent<platform::Text>();
            if (!text) continue;
            text->text = figure;
            // The shake takes the place of a running pulse; it starts from the text's own scale so that
            // it does not settle halfway through the pulse's swing.
            o->setLocalScale(CurrencyDisplay::ownScale(*o));
            platform::TweenArgs args;
            args.value = {.x = kPredictShake};
            args.duration = kPredictShakeSeconds;
            engine.tweens().shakeScale(*o, std::move(args));
        }
    };
    write(tags::CoinsInHand, Purse::plus(GameConstants::currentCoinsInHand, pGems * kRate));
    write(tags::GemsInHand, static_cast<long long>(GameConstants::currentGemInHand) - pGems);
}

void Store::gemsConvertedIntoCoins(const StoreHost& host) {
    playSound(SoundEffect::ButtonClick);
    const std::optional<int> n = gemCount(host);
    if (!n || *n > GameConstants::currentGemInHand) return;
    // Coins past the top of the purse cannot be kept; such an exchange changes nothing.
    if (!Purse::holds(GameConstants::currentCoinsInHand, *n * kRate)) return;
    Purse::add(GameConstants::currentGemInHand, -static_cast<long long>(*n));
    Purse::add(GameConstants::currentCoinsInHand, *n * kRate);
    SavedProgress::store({{SavedProgress::CoinsInHand, GameConstants::currentCoinsInHand},
                          {SavedProgress::GemsInHand, GameConstants::currentGemInHand}});
    refreshTotals(host);
    record(GameEvents::kGemsConvertedIntoCoins, [&] { return nlohmann::json{{"gems", *n}}; });
}

// ---------------------------------------------------------------------------------------------------
// The fortune wheel's panel

void Store::showSpinMenu(const StoreHost& host) {
    playSound(SoundEffect::ButtonClick);
    show(host.mNeedToBuyCoinsAndGemsDialog, false);
    show(host.spinMenu, true);
}

void Store::hideSpinMenu(const StoreHost& host) {
    playSound(SoundEffect::ButtonClick);
    show(host.spinMenu, false);
}
