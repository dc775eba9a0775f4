// The store on both hosts: every offer with exactly enough and with one too few coins or gems (the
// shortage dialog), the refusals, the weapon keys and the weapon dialog's markers, fuel and health at a
// level's maximum, the exchange's preview, limit text and conversion (negative counts change nothing),
// the merchant's store, where closing a dialog leads (the weapon introduction ends in play from every
// dialog it can reach), and the panels' buttons pressed by operation name.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "StoreTestScene.h"
#include "platform/tween/Tweens.h"
#include "state/GameTags.h"
#include "state/SavedProgress.h"
#include "store/CurrencyDisplay.h"

using namespace store_test;

namespace {

using Strings = std::vector<std::string>;
// The scene logs sounds, voices and music in order as text. A lone click is what a refused or
// merely navigating press leaves, so comparing the whole list also proves that nothing else
// played.
const Strings kClick{"sound:0"};
// A completed purchase logs the click first and sound 32 after it; the order matters in the
// comparison.
const Strings kBought{"sound:0", "sound:32"};

// What the offer dialogs sell. Both hosts have weapons and invisibility; fuel and health exist
// only where StoreScene<Host>::kLevel is true.
enum class Kind { Weapon, Invisibility, Fuel, Health };
const char* name(Kind k) {
    switch (k) {
        case Kind::Weapon:
            return "weapon";
        case Kind::Invisibility:
            return "invisibility";
        case Kind::Fuel:
            return "fuel";
        case Kind::Health:
            return "health";
    }
    return "";
}

// One offer for sale: its index within its own dialog, and its price in gems when gems is true,
// otherwise in coins.
struct Row {
    Kind kind;
    int offer;
    int price;
    bool gems;
};

// The price tables, as the store sells them.
const Row kRows[] = {
    {Kind::Weapon, 0, 5, true},       {Kind::Weapon, 1, 50, true},      {Kind::Weapon, 2, 300, true},
    {Kind::Invisibility, 0, 3, true}, {Kind::Invisibility, 1, 5, true}, {Kind::Invisibility, 2, 8, true},
    {Kind::Fuel, 0, 500, false},      {Kind::Fuel, 1, 900, false},      {Kind::Fuel, 2, 1200, false},
    {Kind::Health, 0, 500, false},    {Kind::Health, 1, 900, false},    {Kind::Health, 2, 1200, false},
};

// Maps a kind to its dialog panel so that the table-driven check can treat the four kinds alike.
// The null after the switch is not reached for the four enumerators.
template <class Host>
Object* dialogOf(StoreScene<Host>& s, Kind kind) {
    switch (kind) {
        case Kind::Weapon:
            return s.panels.mWeaponsMenu;
        case Kind::Invisibility:
            return s.panels.mVisiblePowerMenu;
        case Kind::Fuel:
            return s.panels.mFuelMenu;
        case Kind::Health:
            return s.panels.mHealthMenu;
    }
    return nullptr;
}

// Returns the object that a press would hand to the host. The index must lie within the three
// offers of a kind, because the panel arrays are indexed without a check here.
template <class Host>
Object& offerOf(StoreScene<Host>& s, Kind kind, int i) {
    const auto k = static_cast<size_t>(i);
    switch (kind) {
        case Kind::Weapon:
            return s.panels.weaponOffers[k]->object();
        case Kind::Invisibility:
            return s.panels.visiblePowerOffers[k]->object();
        case Kind::Fuel:
            return s.panels.fuelOffers[k]->object();
        case Kind::Health:
            return s.panels.healthOffers[k]->object();
    }
    // A reference has to refer to something, so the fallback names an existing offer; the four
    // enumerators all return earlier.
    return s.panels.weaponOffers[0]->object();
}

// Opens the dialog through the host's own operation instead of activating the panel, so whatever
// the host does on opening also happens in the test.
template <class Host>
void open(StoreScene<Host>& s, Kind kind) {
    switch (kind) {
        case Kind::Weapon:
            s.host->ShowWeaponsDialog();
            break;
        case Kind::Invisibility:
            s.host->ShowInvisiblePowerDialog();
            break;
        case Kind::Fuel:
            // With if constexpr the call is discarded when the template is instantiated for the
            // menu, so that host need not have the method at all. A plain if would still have to
            // compile. The same holds for the health dialog and for the two purchases in buy().
            if constexpr (StoreScene<Host>::kLevel) s.host->ShowFuelDialog();
            break;
        case Kind::Health:
            if constexpr (StoreScene<Host>::kLevel) s.host->ShowHealthDialog();
            break;
    }
}

// Calls the purchase operation of the kind with the offer object, the same argument a button press
// supplies. For fuel and health on the menu it does nothing, so callers must skip those rows.
template <class Host>
void buy(StoreScene<Host>& s, Kind kind, Object& offer) {
    switch (kind) {
        case Kind::Weapon:
            s.host->AddWeaponOnGems(&offer);
            break;
        case Kind::Invisibility:
            s.host->AddVisiblePowerOnGems(&offer);
            break;
        case Kind::Fuel:
            if constexpr (StoreScene<Host>::kLevel) s.host->AddExtraFuelOnCoins(&offer);
            break;
        case Kind::Health:
            if constexpr (StoreScene<Host>::kLevel) s.host->AddExtraHealthOnCoins(&offer);
            break;
    }
}

// Each row with exactly the price (bought) and with one less (the shortage dialog, nothing charged).
template <class Host>
void checkPriceTable() {
    for (const Row& row : kRows) {
        // On the menu, open() and buy() do nothing for these kinds, so the dialog assertion
        // further down would fail.
        if (!StoreScene<Host>::kLevel && (row.kind == Kind::Fuel || row.kind == Kind::Health)) continue;
        for (const bool enough : {true, false}) {
            SCOPED_TRACE(std::string(name(row.kind)) + " offer " + std::to_string(row.offer) +
                         (enough ? " with the price" : " one short"));
            // A new scene for each pass keeps purchases apart. The pass with the full price
            // unlocks a weapon or adds invisibility time, and the short pass that follows expects
            // neither, so the check depends on a new scene starting with fresh GameConstants.
            StoreScene<Host> s;
            GameConstants::currentLevel = 5;
            // The menu scene may have no player, hence the test for null. Starting both values at
            // 10 leaves room for a gain and makes a change to the wrong one visible.
            if (s.player) s.player->mPlayerTorchFuel = s.player->mPlayerHealth = 10;
            // Together with level 5 this keeps the run out of the weapon introduction, where the
            // second and third weapons are refused whatever the player holds.
            s.host->isStoreOpened = true;
            const int start = enough ? row.price : row.price - 1;
            // These are references to the live totals, so the checks after the purchase read the
            // current values. The names swap with the row's currency, which lets one set of checks
            // serve both.
            int& total = row.gems ? GameConstants::currentGemInHand : GameConstants::currentCoinsInHand;
            int& other = row.gems ? GameConstants::currentCoinsInHand : GameConstants::currentGemInHand;
            total = start;
            // A recognisable amount in the currency that must not be touched; a charge to the
            // wrong total would move it away from 77.
            other = 77;
            open(s, row.kind);
            Object* dialog = dialogOf(s, row.kind);
            ASSERT_TRUE(dialog->activeSelf());
            Object& offer = offerOf(s, row.kind, row.offer);
            // Marked after the dialog has opened, so the sounds and saves counted below belong to
            // the purchase alone.
            const size_t from = s.mark();

            buy(s, row.kind, offer);

            const char* key = row.gems ? SavedProgress::GemsInHand : SavedProgress::CoinsInHand;
            EXPECT_EQ(other, 77);
            // One coin or gem short, for example 899 of 900: the offer dialog gives way to the
            // shortage dialog, the total stays at 899, nothing is saved and nothing is granted.
            if (!enough) {
                EXPECT_EQ(total, start);
                EXPECT_EQ(s.audio(from), kClick);
                EXPECT_FALSE(dialog->activeSelf());
                EXPECT_TRUE(s.panels.mNeedToBuyCoinsAndGemsDialog->activeSelf());
                EXPECT_EQ(s.saves(from), 0u);
                EXPECT_FALSE(GameConstants::unlockedWeapons[static_cast<size_t>(row.offer)]);
                EXPECT_EQ(GameConstants::paidVisiblePowerTime, 0);
                continue;
            }
            // The player started with exactly the price, so zero proves both that an equal amount
            // is enough and that the full price was taken.
            EXPECT_EQ(total, 0);
            EXPECT_EQ(s.saved(key), 0);
            // The new total and the bought item go out in a single save, so one cannot be stored
            // without the other.
            EXPECT_EQ(s.saves(from), 1u);
            EXPECT_EQ(s.audio(from), kBought);
            EXPECT_TRUE(dialog->activeSelf());
            EXPECT_FALSE(s.panels.mNeedToBuyCoinsAndGemsDialog->activeSelf());
            const auto k = static_cast<size_t>(row.offer);
            switch (row.kind) {
                case Kind::Weapon:
                    EXPECT_TRUE(GameConstants::unlockedWeapons[k]);
                    EXPECT_EQ(s.saved(SavedProgress::weaponKey(row.offer)), 1);
                    EXPECT_TRUE(offer.activeSelf());  // the offer stays, its price and ribbon go
                    EXPECT_FALSE(offer.child(0)->activeSelf());
                    EXPECT_TRUE(offer.child(1)->activeSelf());
                    EXPECT_FALSE(offer.child(2)->activeSelf());
                    EXPECT_EQ(GameConstants::currentWeapon, -1);  // buying does not equip
                    break;
                case Kind::Invisibility:
                    EXPECT_EQ(GameConstants::paidVisiblePowerTime,
                              GameConstants::Get_Invisible_Power_On_Gems[k]);
                    EXPECT_EQ(s.saved(SavedProgress::PaidVisiblePowerTime),
                              GameConstants::paidVisiblePowerTime);
                    EXPECT_FALSE(offer.activeSelf());
                    // Only a level has the button that uses the power, and the purchase must make
                    // it visible.
                    if constexpr (StoreScene<Host>::kLevel) {
                        EXPECT_TRUE(s.host->mVisblePowerBtn->activeSelf());
                    }
                    break;
                case Kind::Fuel:
                case Kind::Health: {
                    EXPECT_FALSE(offer.activeSelf());
                    // The fuel percentages serve the health rows as well. Integer division drops
                    // the fraction: 33 * 220 / 100 = 72.6 becomes 72, so 10 rises to 82, while the
                    // 100 percent offer would reach 230 and is held at 220.
                    const int gain = GameConstants::Get_Fuel_On_Coins[k] * 220 / 100;  // level 5: 220
                    EXPECT_EQ(row.kind == Kind::Fuel ? s.player->mPlayerTorchFuel : s.player->mPlayerHealth,
                              std::min(10 + gain, 220));
                    // The other value must still be 10, which catches a fuel purchase that fills
                    // health or the reverse.
                    EXPECT_EQ(row.kind == Kind::Fuel ? s.player->mPlayerHealth : s.player->mPlayerTorchFuel,
                              10);
                    break;
                }
            }
        }
    }
}

}  // namespace

// Twelve rows with two passes each, so 24 scenes.
TEST(StoreBuying, EveryLevelOfferWithThePriceAndOneShort) {
    checkPriceTable<LevelHost>();
}

// Only the weapon and invisibility rows apply here, six rows with two passes each.
TEST(StoreBuying, EveryMenuOfferWithThePriceAndOneShort) {
    checkPriceTable<MenuHost>();
}

// A refusal has to come before the look at the gems. An owned weapon with 1 gem in hand must not
// open the shortage dialog, and neither must the third weapon during the introduction, although
// both prices are out of reach.
TEST(StoreBuying, RefusedWeaponsOnlyClick) {
    struct Case {
        const char* what;
        int level;
        bool storeOpen;
        bool owned;
        int offer;
        int gems;
    };
    // The introduction is level 3 with the store not open, and there only the first weapon is for
    // sale. The cases with 500 gems could pay any weapon price, so the refusal cannot come from
    // the total.
    const Case cases[] = {
        {"already owned, enough gems", 5, true, true, 1, 500},
        {"already owned, too few gems", 5, true, true, 0, 1},
        {"introduction, second weapon, enough gems", 3, false, false, 1, 500},
        {"introduction, third weapon, too few gems", 3, false, false, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreScene<LevelHost> s;
        GameConstants::currentLevel = c.level;
        GameConstants::currentGemInHand = c.gems;
        // Set before the dialog opens, because opening it is what brings the offers' markers in
        // line with ownership.
        GameConstants::unlockedWeapons[static_cast<size_t>(c.offer)] = c.owned;
        s.host->isStoreOpened = c.storeOpen;
        s.host->ShowWeaponsDialog();
        const size_t from = s.mark();
        s.host->AddWeaponOnGems(&s.panels.weaponOffers[static_cast<size_t>(c.offer)]->object());
        EXPECT_EQ(s.audio(from), kClick);
        EXPECT_EQ(GameConstants::currentGemInHand, c.gems);
        // Compared with the starting value instead of false, since two of the cases begin with the
        // weapon already owned.
        EXPECT_EQ(GameConstants::unlockedWeapons[static_cast<size_t>(c.offer)], c.owned);
        EXPECT_TRUE(s.panels.mWeaponsMenu->activeSelf());
        EXPECT_FALSE(s.panels.mNeedToBuyCoinsAndGemsDialog->activeSelf());
        EXPECT_EQ(s.saves(from), 0u);
    }
}

// The purchase reads the offer's index from the object's name. A word, a number one past the last
// offer and a negative number must all be turned away before they are used to index the weapon
// arrays.
TEST(StoreBuying, AnOfferNotNamedByAnIndexOnlyClicks) {
    StoreScene<MenuHost> s;
    // Enough for the dearest weapon at 300, so a stray that was taken for an offer would show as a
    // charge.
    GameConstants::currentGemInHand = 500;
    for (const char* bad : {"Sword", "3", "-1", ""}) {
        SCOPED_TRACE(bad);
        Object& stray = s.engine.ui().createElement(bad, s.panels.mWeapons);
        const size_t from = s.mark();
        s.host->AddWeaponOnGems(&stray);
        EXPECT_EQ(s.audio(from), kClick);
        EXPECT_EQ(GameConstants::currentGemInHand, 500);
    }
}

TEST(StoreBuying, TheWeaponDialogShowsWhichWeaponsAreOwned) {
    StoreScene<MenuHost> s;
    GameConstants::unlockedWeapons = {true, false, false};
    Object& first = s.panels.weaponOffers[0]->object();
    Object& second = s.panels.weaponOffers[1]->object();
    // Both markers of an unowned weapon are hidden by hand to tell apart what opening the dialog
    // restores, the first child, and what it leaves alone, the third.
    second.child(0)->setActive(false);  // left hidden by an earlier visit
    second.child(2)->setActive(false);
    s.host->ShowStoreDialog();
    s.host->ShowWeaponsDialog();
    EXPECT_FALSE(s.panels.mStoreMenu->activeSelf());
    EXPECT_TRUE(s.panels.mWeaponsMenu->activeSelf());
    // An owned weapon loses both its first and third child, the same look a fresh purchase gives
    // the offer.
    EXPECT_FALSE(first.child(0)->activeSelf());
    EXPECT_FALSE(first.child(2)->activeSelf());
    EXPECT_TRUE(second.child(0)->activeSelf());
    EXPECT_FALSE(second.child(2)->activeSelf());  // the second marker is left as it is
}

TEST(StoreBuying, FuelAndHealthAreShareOfTheLevelMaximumCappedAndPaidInFull) {
    struct Case {
        const char* what;
        bool fuel;
        int level;
        int offer;
        int before;
        int after;
    };
    // The gain is a percentage of the level's maximum, not of what is missing. At level 7, 66 *
    // 270 / 100 = 178.2 counts as 178, and 200 + 178 = 378 is cut to 270.
    const Case cases[] = {
        {"fuel 33% at level 3 (170) from 100", true, 3, 0, 100, 156},  // 33 * 170 / 100 = 56.1
        {"fuel 66% at level 0 (100) from 10", true, 0, 1, 10, 76},
        {"fuel 100% at level 3 from 100, capped", true, 3, 2, 100, 170},
        {"health 33% at level 29 (820) from 1", false, 29, 0, 1, 271},  // 270.6 drops its fraction
        {"health 100% at level 29 at full health", false, 29, 2, 820, 820},
        {"health 66% at level 7 (270) from 200, capped", false, 7, 1, 200, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreScene<LevelHost> s;
        GameConstants::currentLevel = c.level;
        // Covers the dearest offer, 1200, so none of the cases can end in the shortage dialog.
        GameConstants::currentCoinsInHand = 1500;
        s.host->isStoreOpened = true;
        // A reference to the field under test, so that the setup and the check after the purchase
        // are written once for fuel and health.
        int& value = c.fuel ? s.player->mPlayerTorchFuel : s.player->mPlayerHealth;
        value = c.before;
        // Set in the health cases too, where it must stay set: only fuel may relight the torch.
        s.player->isTorchLightDown = true;
        Object& offer =
            (c.fuel ? s.panels.fuelOffers : s.panels.healthOffers)[static_cast<size_t>(c.offer)]->object();
        if (c.fuel) {
            s.host->ShowFuelDialog();
            s.host->AddExtraFuelOnCoins(&offer);
        } else {
            s.host->ShowHealthDialog();
            s.host->AddExtraHealthOnCoins(&offer);
        }
        EXPECT_EQ(value, c.after);
        // The price does not shrink with a capped gain. Health bought at 820 of 820 adds nothing
        // and still leaves 1500 - 1200 = 300 coins. Health shares the fuel price table.
        EXPECT_EQ(GameConstants::currentCoinsInHand,
                  1500 - GameConstants::Required_Coins_For_Fuel_Percent[static_cast<size_t>(c.offer)]);
        EXPECT_EQ(s.player->isTorchLightDown, !c.fuel);  // refuelling relights the torch
        EXPECT_FALSE(offer.activeSelf());
    }
}

// The store is left closed at the introduction level, and 5 gems are exactly the first weapon's
// price. The test starts its own looping tween on the offer and checks that the purchase ends it.
TEST(StoreBuying, TheFirstWeaponBoughtInTheIntroductionStopsPulsingAtItsOwnSize) {
    StoreScene<LevelHost> s;
    GameConstants::currentLevel = GameConstants::Weapon_Introduced_Level;
    GameConstants::currentGemInHand = 5;
    s.host->ShowWeaponsDialog();
    Object& first = s.panels.weaponOffers[0]->object();
    TweenArgs pulse;
    pulse.value = {.x = 1.5f, .y = 1.5f, .z = 1.5f};
    pulse.duration = 2;
    pulse.loop = LoopType::Loop;
    const TweenId id = s.engine.tweens().scaleFrom(first, pulse);
    s.seconds(0.5);
    // Makes sure the tween has really moved the scale by now; otherwise the later comparison with
    // 1 would pass without proving anything.
    ASSERT_NE(first.localScale(), Vec3(1));

    s.host->AddWeaponOnGems(&first);
    EXPECT_TRUE(GameConstants::unlockedWeapons[0]);
    EXPECT_FALSE(s.engine.tweens().isRunning(id));
    // Stopping a tween part way leaves the scale wherever it was, so the purchase must also put it
    // back to 1.
    EXPECT_EQ(first.localScale(), Vec3(1));
    // More time passes to show that no remaining tween writes the scale again.
    s.seconds(0.5);
    EXPECT_EQ(first.localScale(), Vec3(1));
}

// ---------------------------------------------------------------------------------------------------
// The exchange

TEST(StoreExchange, PreviewLimitAndConversion) {
    // The largest total an int can hold, used to place the player just below the edge of overflow.
    constexpr int kTop = std::numeric_limits<int>::max();
    // "=" marks a text the preview leaves as it was.
    struct Case {
        const char* field;
        int gems, coins;
        const char* shownCoins;  // the tagged totals after the preview
        const char* shownGems;
        const char* exchangeText;  // the coins the exchange gives
        const char* limitText;
        bool converts;
        int coinsAfter, gemsAfter;
    };
    // One gem gives 100 coins. For "3" with 5 gems and 200 coins the preview is 200 + 300 = 500
    // coins and 5 - 3 = 2 gems. Asking for 7 of 5 gems puts the plain totals back and fills the
    // limit text instead. Near the top of the range, 2 gems land exactly on 2,147,483,647; 3 would
    // pass it, so the preview stops at that number and the exchange is refused.
    const Case cases[] = {
        {"3", 5, 200, "→ 500", "→ 2", "300", "", true, 500, 2},
        {"5", 5, 999950, "→ 1,000,450", "→ 0", "500", "", true, 1000450, 0},
        {"0", 5, 200, "→ 200", "→ 5", "0", "", true, 200, 5},
        {"7", 5, 200, "200", "5", "=", "You've just 5 Gem(s) in your hand.", false, 200, 5},
        {"1200", 1100, 0, "0", "1,100", "=", "You've just 1,100 Gem(s) in your hand.", false, 0, 1100},
        // Up to the top of the int range an exchange goes through; past it, it is refused whole.
        {"2", 5, kTop - 200, "→ 2,147,483,647", "→ 3", "200", "", true, kTop, 3},
        {"3", 5, kTop - 200, "→ 2,147,483,647", "→ 2", "300", "", false, kTop - 200, 5},
        // A negative count, a lone minus, a count past the int range and an empty field change nothing.
        {"-3", 5, 200, "=", "=", "=", "=", false, 200, 5},
        {"-", 5, 200, "=", "=", "=", "=", false, 200, 5},
        {"99999999999", 5, 200, "=", "=", "=", "=", false, 200, 5},
        {"", 5, 200, "=", "=", "=", "=", false, 200, 5},
    };
    // Turns the "=" of the table into the placeholder "old" that is written into the four texts
    // before the field changes.
    auto expectText = [](const Text& t, const char* expected) {
        EXPECT_EQ(t.text, std::string(expected) == "=" ? "old" : expected) << t.object().name();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("field '") + c.field + "'");
        StoreScene<MenuHost> s;
        // The totals are set before anything opens. The exchange dialog refuses to open without
        // gems, so every case has some.
        GameConstants::currentGemInHand = c.gems;
        GameConstants::currentCoinsInHand = c.coins;
        s.host->ShowStoreDialog();
        s.host->ShowConverGemsIntoCoinsDialog();
        ASSERT_TRUE(s.panels.mConvertGemsIntoCoinsMenu->activeSelf());
        Text& coins = *s.shownTotal(tags::CoinsInHand);
        Text& gems = *s.shownTotal(tags::GemsInHand);
        Text& exchange = *s.host->mCoinsConvertTxt;
        Text& limit = *s.host->mGemsLimitTxt;
        // Written after the dialog has opened, since opening may fill these texts. From here on, a
        // text that still reads "old" was not touched by the preview.
        coins.text = gems.text = exchange.text = limit.text = "old";

        s.host->mGemsConvertInFd->setText(c.field);  // each change of the field recomputes the preview
        expectText(coins, c.shownCoins);
        expectText(gems, c.shownGems);
        expectText(exchange, c.exchangeText);
        expectText(limit, c.limitText);

        const size_t from = s.mark();
        s.host->GemsConvertedIntoCoins();
        EXPECT_EQ(s.audio(from), kClick);
        EXPECT_EQ(GameConstants::currentCoinsInHand, c.coinsAfter);
        EXPECT_EQ(GameConstants::currentGemInHand, c.gemsAfter);
        // A count of 0 still goes through as an exchange: the totals stay the same, but they are
        // saved once. A refused exchange does not save.
        EXPECT_EQ(s.saves(from), c.converts ? 1u : 0u);
        if (c.converts) {
            EXPECT_EQ(s.saved(SavedProgress::CoinsInHand), c.coinsAfter);
            EXPECT_EQ(s.saved(SavedProgress::GemsInHand), c.gemsAfter);
            // After the exchange the total is shown without the preview's arrow.
            EXPECT_EQ(coins.text, CurrencyDisplay::formatN0(c.coinsAfter));
        }
        // The dialog stays open and the field keeps its content after both a successful and a
        // refused exchange.
        EXPECT_TRUE(s.panels.mConvertGemsIntoCoinsMenu->activeSelf());
        EXPECT_EQ(s.host->mGemsConvertInFd->text(), c.field);
    }
}

// The level leaves the store panel behind the exchange dialog: its header goes on showing what the
// player holds while the dialog previews the exchange, until the exchange is made.
TEST(StoreExchange, ThePreviewStaysInTheDialogAndTheShakeEndsAtTheOwnScale) {
    StoreScene<LevelHost> s;
    GameConstants::currentGemInHand = 5;
    GameConstants::currentCoinsInHand = 200;
    s.host->isStoreOpened = true;
    // The store state is set directly here, which avoids waiting for the merchant's greeting that
    // precedes the store panel in a level.
    s.panels.mStoreMenu->setActive(true);
    s.host->ShowConverGemsIntoCoinsDialog();
    EXPECT_TRUE(s.panels.mStoreMenu->activeSelf());
    s.seconds(0.3);
    InputField& field = *s.host->mGemsConvertInFd;
    field.type("2");
    EXPECT_EQ(s.host->mCoinsConvertTxt->text, "200");
    // Walks up the parents to find whether a text belongs to the exchange dialog or to the store
    // panel behind it, since both carry the same tags.
    auto inDialog = [&](const Object& o) {
        for (const Object* p = &o; p; p = p->parent())
            if (p == s.panels.mConvertGemsIntoCoinsMenu) return true;
        return false;
    };
    // Takes the totals expected inside the dialog first and those expected outside it second, and
    // checks every tagged text against the pair for its place.
    auto expectTotals = [&](const char* dialogCoins, const char* dialogGems, const char* coins,
                            const char* gems) {
        int inside = 0, outside = 0;
        for (platform::Tag tag : {tags::CoinsInHand, tags::GemsInHand}) {
            const bool isCoins = tag == tags::CoinsInHand;
            for (Object* o : s.engine.findAllTagged(tag)) {
                const bool dialog = inDialog(*o);
                ++(dialog ? inside : outside);
                EXPECT_EQ(o->getComponent<Text>()->text,
                          dialog ? (isCoins ? dialogCoins : dialogGems) : (isCoins ? coins : gems))
                    << o->name() << (dialog ? " in the dialog" : " in the store");
            }
        }
        // Without these two counts the loop would also pass if no text had been found on one of
        // the sides.
        EXPECT_GT(inside, 0);
        EXPECT_GT(outside, 0);
    };
    // Two gems give 200 coins, so the dialog shows 200 + 200 = 400 and 5 - 2 = 3 while the store
    // still shows the real 200 and 5.
    expectTotals("→ 400", "→ 3", "200", "5");
    // Long enough for the shake of the changed totals to finish; each one must come to rest at
    // scale 1.
    s.seconds(1.0);
    for (Object* o : s.engine.findAllTagged(tags::CoinsInHand)) {
        if (inDialog(*o)) {
            EXPECT_EQ(o->localScale(), Vec3(1));
        }
    }
    // Once the exchange is made there is nothing left to preview, so both places show the same
    // plain totals.
    s.host->GemsConvertedIntoCoins();
    expectTotals("400", "3", "400", "3");
}

// A panel hidden while the totals changed shows what the player holds when it comes back: the store
// behind an offer dialog, the wheel's own counters behind the store.
TEST(StoreTotals, APanelShownAgainShowsWhatThePlayerHoldsNow) {
    StoreScene<MenuHost> s;
    GameConstants::currentGemInHand = 4;
    GameConstants::currentCoinsInHand = 1000;
    s.host->ShowStoreDialog();
    // Records that the store showed 4 before it was hidden, so the 1 seen later must come from a
    // refresh.
    EXPECT_EQ(s.shownTotal(tags::GemsInHand)->text, "4");
    s.host->ShowInvisiblePowerDialog();
    // The offer is looked up by its name, the index "0", and costs 3 of the 4 gems.
    s.host->AddVisiblePowerOnGems(s.engine.find("0"));  // 20 s for 3 gems
    ASSERT_EQ(GameConstants::currentGemInHand, 1);
    s.host->HideCurrentDialog(s.panels.mVisiblePowerMenu);
    ASSERT_TRUE(s.panels.mStoreMenu->activeSelf());
    for (Object* o : s.engine.findAllTagged(tags::GemsInHand))
        EXPECT_EQ(o->getComponent<Text>()->text, "1") << o->name();

    // Assigned directly, with no store operation that could refresh the texts, so only showing the
    // wheel can bring 700 into its counter.
    GameConstants::currentCoinsInHand = 700;  // spent elsewhere while the wheel was hidden
    s.host->ShowSpinMenu();
    EXPECT_EQ(s.wheel.wheel->coinsInHandTxt->text, "700");
    EXPECT_EQ(s.wheel.wheel->gemsInHandTxt->text, "1");
}

// With no gems the press only clicks and the store stays in view; with one gem the dialog replaces
// the store. The level's different behaviour, where the store stays visible behind the dialog, is
// checked in the preview test above.
TEST(StoreExchange, OpensOnlyWithGemsAndOnlyTheMenuHidesItsStore) {
    for (const int gems : {0, 1}) {
        SCOPED_TRACE(gems);
        StoreScene<MenuHost> menu;
        GameConstants::currentGemInHand = gems;
        menu.host->ShowStoreDialog();
        const size_t from = menu.mark();
        menu.host->ShowConverGemsIntoCoinsDialog();
        EXPECT_EQ(menu.audio(from), kClick);
        EXPECT_EQ(menu.panels.mConvertGemsIntoCoinsMenu->activeSelf(), gems > 0);
        EXPECT_EQ(menu.panels.mStoreMenu->activeSelf(), gems == 0);
    }
}

// ---------------------------------------------------------------------------------------------------
// Opening and closing

TEST(StoreOpening, TheMerchantGreetsThenTheStoreOpensAndClosingLeavesItsEffect) {
    StoreScene<LevelHost> s;
    GameConstants::currentGameState = GameConstants::Level_Play;
    GameConstants::currentCoinsInHand = 1234;
    // A stick held over at the moment of opening; the axes must read zero afterwards, or the
    // player would go on moving while the store is open.
    s.joystick->drag({1, 0});
    s.player->isMerchantAppear = true;
    const size_t from = s.mark();

    s.host->ShowStoreDialog(s.merchant);
    // These effects come at once, before the greeting: the game is paused, the merchant is
    // remembered, and the backdrop and the map are hidden.
    EXPECT_TRUE(s.host->isStoreOpened);
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Paused);
    EXPECT_EQ(s.host->currentMerchant.get(), s.merchant);
    EXPECT_EQ(s.joystick->axes(), Vec2(0, 0));
    EXPECT_FALSE(s.backdrop->activeSelf());
    EXPECT_FALSE(s.map->activeSelf());
    // The waits bracket each event. The voice starts between 1.15 and 1.25 seconds after opening,
    // and the store panel with its music appears between 3.15 and 3.25 seconds.
    s.seconds(1.15);
    EXPECT_EQ(s.audio(from), Strings{});
    s.seconds(0.1);
    EXPECT_EQ(s.audio(from), Strings{"voice:0"});
    EXPECT_TRUE(s.merchantAnimation->isPlaying("Interact"));
    s.seconds(1.9);
    EXPECT_FALSE(s.panels.mStoreMenu->activeSelf());
    s.seconds(0.1);
    EXPECT_EQ(s.audio(from), (Strings{"voice:0", "music:2"}));
    EXPECT_TRUE(s.panels.mStoreMenu->activeSelf());
    EXPECT_EQ(s.shownTotal(tags::CoinsInHand)->text, "1,234");

    // Read before closing, because the merchant is gone afterwards and the effect has to appear
    // where it stood.
    const Vec3 at = s.merchant->position();
    const size_t closing = s.mark();
    s.host->HideStore();
    EXPECT_EQ(s.audio(closing), (Strings{"sound:0", "music:1"}));
    EXPECT_FALSE(s.host->isStoreOpened);
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Play);
    EXPECT_FALSE(s.panels.mStoreMenu->activeSelf());
    EXPECT_TRUE(s.backdrop->activeSelf());
    EXPECT_TRUE(s.map->activeSelf());
    EXPECT_FALSE(s.host->currentMerchant);
    EXPECT_FALSE(s.player->isMerchantAppear);
    Object* effect = s.engine.find("MerchantParticals");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->position(), at);

    s.host->HideStore();  // the merchant is gone: no second effect
    s.seconds(0.1);
    int effects = 0;
    // Templates are left out of the count, so that a template of the same name among the roots is
    // not taken for a second effect.
    for (Object* root : s.engine.roots())
        effects += root->name() == "MerchantParticals" && !root->isTemplate();
    EXPECT_EQ(effects, 1);
}

// Unlike in a level, the store panel is there in the same call, with no greeting, music or wait.
TEST(StoreOpening, TheMenuStoreOpensSilentlyOverTheMainMenuAndClosesBackToIt) {
    StoreScene<MenuHost> s;
    GameConstants::currentGameState = -1;
    GameConstants::currentCoinsInHand = 1500;
    const size_t from = s.mark();
    s.host->ShowStoreDialog();
    EXPECT_EQ(s.audio(from), Strings{});
    EXPECT_TRUE(s.host->isStoreOpened);
    EXPECT_TRUE(s.panels.mStoreMenu->activeSelf());
    EXPECT_FALSE(s.backdrop->activeSelf());
    Text* coins = s.shownTotal(tags::CoinsInHand);
    EXPECT_EQ(coins->text, "1,500");
    s.seconds(0.25);
    EXPECT_EQ(coins->object().localScale(), Vec3(1));  // the menu does not pulse

    s.host->HideStore();
    EXPECT_EQ(s.audio(from), kClick);
    EXPECT_FALSE(s.host->isStoreOpened);
    // Closing sets the play state here too, even though the state was -1 when the store opened.
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Play);
    EXPECT_FALSE(s.panels.mStoreMenu->activeSelf());
    EXPECT_TRUE(s.backdrop->activeSelf());
}

// Where closing a dialog leads: back to the store when it is open; in the level-3 weapon introduction
// (store not open) back to play from the weapon dialog, from the shortage dialog that replaced it, and
// from the fortune wheel reached from there.
TEST(StoreClosing, EveryDialogLeadsBackToTheStoreOrToPlay) {
    struct Case {
        const char* what;
        int level;
        bool storeOpen;
        bool ownsFirstWeapon;
        const char* path;  // w: weapon dialog, s: shortage (one gem short), v: wheel from the shortage
        bool backInPlay;
        int equips;
    };
    // With 4 gems the first weapon at 5 is one short, which is how the paths with "s" reach the
    // shortage dialog. Closing the introduction with the first weapon owned also switches to it,
    // so nextWeaponCalls is 1 in that case only.
    const Case cases[] = {
        {"store open: weapon dialog", 3, true, false, "w", false, 0},
        {"store open: shortage", 5, true, false, "ws", false, 0},
        {"store open: shortage, wheel", 5, true, false, "wsv", false, 0},
        {"introduction: weapon dialog, no weapon", 3, false, false, "w", true, 0},
        {"introduction: weapon dialog, first weapon owned", 3, false, true, "w", true, 1},
        {"introduction: shortage", 3, false, false, "ws", true, 0},
        {"introduction: shortage, wheel", 3, false, false, "wsv", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreScene<LevelHost> s;
        GameConstants::currentLevel = c.level;
        GameConstants::currentGameState = GameConstants::Level_Paused;
        GameConstants::unlockedWeapons[0] = c.ownsFirstWeapon;
        GameConstants::currentGemInHand = 4;
        s.host->isStoreOpened = c.storeOpen;
        // Hidden as they are during a real store visit, so their return can be told apart from
        // never having been hidden.
        s.backdrop->setActive(false);
        s.map->setActive(false);
        s.host->ShowWeaponsDialog();
        // Follows the path to the dialog in view at its end, the one the close press has to hide.
        Object* last = s.panels.mWeaponsMenu;
        const std::string path = c.path;
        if (path.find('s') != std::string::npos) {
            // An owned weapon would be refused with a mere click and the path would never reach
            // the shortage dialog.
            GameConstants::unlockedWeapons[0] = false;
            s.host->AddWeaponOnGems(&s.panels.weaponOffers[0]->object());
            ASSERT_TRUE(s.panels.mNeedToBuyCoinsAndGemsDialog->activeSelf());
            last = s.panels.mNeedToBuyCoinsAndGemsDialog;
        }
        if (path.find('v') != std::string::npos) {
            // Goes through the button of the shortage dialog, so the check covers the button's
            // binding as well as the operation.
            s.engine.ui().press("ShowSpinMenu");
            ASSERT_TRUE(s.wheel.spinMenu->activeSelf());
            ASSERT_FALSE(s.panels.mNeedToBuyCoinsAndGemsDialog->activeSelf());
            last = s.wheel.spinMenu;
        }
        s.seconds(2.5);  // the dialog has slid in
        const size_t from = s.mark();
        ASSERT_TRUE(s.engine.ui().press("HideCurrentDialog")) << "no close control shown";
        EXPECT_EQ(s.audio(from), kClick);
        EXPECT_FALSE(last->activeSelf());
        // With the store open, closing returns to its panel and the game stays paused. In the
        // introduction the store must not appear, and backdrop, map and play state all come back.
        EXPECT_EQ(s.panels.mStoreMenu->activeSelf(), c.storeOpen);
        EXPECT_EQ(s.backdrop->activeSelf(), c.backInPlay);
        EXPECT_EQ(s.map->activeSelf(), c.backInPlay);
        EXPECT_EQ(GameConstants::currentGameState,
                  c.backInPlay ? GameConstants::Level_Play : GameConstants::Level_Paused);
        EXPECT_EQ(s.host->nextWeaponCalls, c.equips);
    }
}

TEST(StoreClosing, TheMenuWheelClosesBackToTheStoreOrTheMainMenu) {
    for (const bool fromStore : {true, false}) {
        SCOPED_TRACE(fromStore ? "from the shortage dialog" : "from the main menu");
        StoreScene<MenuHost> s;
        // With no gems even the cheapest invisibility offer, at 3, leads to the shortage dialog,
        // from which the wheel is reached.
        GameConstants::currentGemInHand = 0;
        if (fromStore) {
            s.host->ShowStoreDialog();
            s.host->ShowInvisiblePowerDialog();
            s.host->AddVisiblePowerOnGems(&s.panels.visiblePowerOffers[0]->object());
        }
        s.host->ShowSpinMenu();
        EXPECT_FALSE(s.panels.mNeedToBuyCoinsAndGemsDialog->activeSelf());
        s.seconds(0.1);
        ASSERT_TRUE(s.engine.ui().press("HideCurrentDialog"));
        EXPECT_FALSE(s.wheel.spinMenu->activeSelf());
        // The wheel's close control is the same in both passes; only the store opened beforehand
        // decides whether it leads to the store or to the main menu.
        EXPECT_EQ(s.panels.mStoreMenu->activeSelf(), fromStore);
        EXPECT_EQ(s.backdrop->activeSelf(), !fromStore);
    }
}

TEST(StoreClosing, SpinMenuOperationsClickAndShowOrHideThePanel) {
    StoreScene<MenuHost> s;
    // Shown by hand, to prove that opening the wheel hides it however it came into view.
    s.panels.mNeedToBuyCoinsAndGemsDialog->setActive(true);
    const size_t from = s.mark();
    s.host->ShowSpinMenu();
    EXPECT_FALSE(s.panels.mNeedToBuyCoinsAndGemsDialog->activeSelf());
    EXPECT_TRUE(s.wheel.spinMenu->activeSelf());
    s.host->HideSpinMenu();
    EXPECT_FALSE(s.wheel.spinMenu->activeSelf());
    EXPECT_EQ(s.audio(from), (Strings{"sound:0", "sound:0"}));
}

// ---------------------------------------------------------------------------------------------------
// The panels

template <class Host>
void checkEveryButtonIsBound() {
    // Gathers the buttons under the whole canvas and asks each for its operations, so a button
    // added to a panel without a binding fails by name.
    StoreScene<Host> s;
    std::vector<Button*> buttons;
    s.canvas->getComponentsInChildren(buttons);
    // The exact count keeps the loop from passing on an empty or partial list. It has to be
    // updated whenever a panel gains or loses a button.
    EXPECT_EQ(buttons.size(), StoreScene<Host>::kLevel ? 31u : 21u);
    for (Button* b : buttons) EXPECT_FALSE(b->operations().empty()) << b->object().name() << " is not bound";
}

TEST(StorePanels, EveryButtonIsBoundToAnOperation) {
    checkEveryButtonIsBound<LevelHost>();
    checkEveryButtonIsBound<MenuHost>();
}

// A whole visit made through button presses after the store has opened. Each press must find its
// control in view, so the order of the steps is part of the test.
TEST(StorePanels, AMenuVisitByButtons) {
    StoreScene<MenuHost> s;
    GameConstants::currentGemInHand = 60;
    GameConstants::currentCoinsInHand = 100;
    s.host->ShowStoreDialog();
    s.seconds(0.1);
    ASSERT_TRUE(s.engine.ui().press("ShowWeaponsDialog"));
    s.seconds(2.5);
    // The second argument selects which of the offers sharing this operation is pressed. The
    // second weapon costs 50, leaving 60 - 50 = 10 gems.
    ASSERT_TRUE(s.engine.ui().press("AddWeaponOnGems", "1"));
    EXPECT_TRUE(GameConstants::unlockedWeapons[1]);
    // The key is spelled out here instead of built with weaponKey, so a change to the stored name,
    // which would lose existing progress, is noticed.
    EXPECT_EQ(s.saved("Weapon1"), 1);
    EXPECT_EQ(s.shownTotal(tags::GemsInHand)->text, "10");
    ASSERT_TRUE(s.engine.ui().press("HideCurrentDialog"));
    EXPECT_TRUE(s.panels.mStoreMenu->activeSelf());
    ASSERT_TRUE(s.engine.ui().press("ShowConverGemsIntoCoinsDialog"));
    s.seconds(2.5);
    InputField* field = s.engine.ui().findInputField("GemsForConvert");
    ASSERT_NE(field, nullptr);
    // Four gems give 400 coins, so 100 + 400 = 500 coins and 10 - 4 = 6 gems remain.
    field->type("4");
    ASSERT_TRUE(s.engine.ui().press("GemsConvertedIntoCoins"));
    EXPECT_EQ(GameConstants::currentCoinsInHand, 500);
    EXPECT_EQ(GameConstants::currentGemInHand, 6);
    // Closing the exchange has to bring the store back first, since the store's own close button
    // is what the next press needs.
    ASSERT_TRUE(s.engine.ui().press("HideCurrentDialog"));
    ASSERT_TRUE(s.engine.ui().press("HideStore"));
    EXPECT_TRUE(s.backdrop->activeSelf());
}
