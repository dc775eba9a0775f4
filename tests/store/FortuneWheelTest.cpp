// The fortune wheel: each of the eight sectors (its stop angle, award, sound, saved totals, and the
// label the artwork puts under the pointer), paying and the spin buttons, the eased turn between the
// two ends of a spin's span, the save half a second in, the rewarded video's coins, a hidden panel that
// holds the wheel, and the panel's plain counters.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "StoreTestScene.h"
#include "ads/AdsManager.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ui/Image.h"
#include "state/GameTags.h"
#include "state/SavedProgress.h"
#include "store/CurrencyDisplay.h"

using namespace store_test;

namespace {

using Strings = std::vector<std::string>;

struct WheelScene : StoreScene<MenuHost> {
    FortuneWheelManager& manager() { return *wheel.wheel; }

    // The panel is shown and has created its counters.
    void showWheel() {
        host->ShowSpinMenu();
        seconds(kFrame);
    }
    // The next spin draws sector `index` (0 .. 7 for 45 .. 360 degrees).
    void drawNext(int index) {
        for (uint32_t seed = 1;; ++seed) {
            Random probe(seed);
            if (probe.range(0, 8) == index) {
                engine.random().seed(seed);
                return;
            }
        }
    }
    void spin(int index) {
        drawNext(index);
        manager().TurnWheel();
    }
    // Frames until the spin has ended (the frame that makes the award included).
    void runToEnd() {
        for (int i = 0; i < 1000 && manager()._isStarted; ++i) engine.frame(kFrame);
    }
    // The wheel's turn in degrees, 0 .. 360.
    float shownAngle() { return toEulerDegrees(wheel.circle->localRotation()).z; }
    // The label of the sector nearest the pointer.
    std::string labelUnderPointer() {
        engine.ui().layout();
        const Vec3 pointer = wheel.pointer->position();
        Object* nearest = nullptr;
        float best = 1e9f;
        for (Object* sector : wheel.sectors) {
            const float d = glm::length(sector->position() - pointer);
            if (d < best) best = d, nearest = sector;
        }
        return nearest->findChild("Label")->getComponent<Text>()->text;
    }
    bool adShowRequested(size_t from) {
        const auto& events = engine.trace().events();
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].kind == "ad" && events[i].data.value("call", "") == "show" &&
                events[i].data.value("placement", "") == "rewardedVideo")
                return true;
        return false;
    }
    AdsManager& startAds() {
        AdsManager& ads = engine.createObject("AdsManager").addComponent<AdsManager>();
        seconds(0.1);
        return ads;
    }
};

// Equal as angles: the same position of the wheel.
void expectSameTurn(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.f);
    EXPECT_LT(std::min(d, 360.f - d), 0.01f) << a << " vs " << b;
}

}  // namespace

TEST(FortuneWheel, EachSectorStopsUnderThePointerAndPaysItsAward) {
    struct Case {
        float angle;
        const char* label;  // what the artwork shows under the pointer
        int coins, gems;    // award
        bool video;
        Strings sounds;  // at the end of the spin
    };
    const Case cases[] = {
        {45, "VIDEO", 0, 0, true, {}},
        {90, "5", 0, 5, false, {"sound:38"}},
        {135, "VIDEO", 0, 0, true, {}},
        {180, "VIDEO", 0, 0, true, {}},
        {225, "NOTHING", 0, 0, false, {"sound:36"}},
        {270, "VIDEO", 0, 0, true, {}},
        {315, "500", 500, 0, false, {"sound:37"}},
        {360, "NOTHING", 0, 0, false, {"sound:35"}},
    };
    for (int k = 0; k < 8; ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE("sector " + std::to_string(static_cast<int>(c.angle)));
        WheelScene s;
        s.startAds();
        s.engine.adNetworks().settings().showFails = true;  // asked for, the video never comes here
        GameConstants::currentCoinsInHand = 1000;
        GameConstants::currentGemInHand = 4;
        s.showWheel();
        const size_t from = s.mark();
        s.spin(k);
        EXPECT_EQ(s.audio(from), Strings{"sound:34"});
        EXPECT_EQ(GameConstants::currentCoinsInHand, 900);
        EXPECT_EQ(s.manager()._finalAngle, -(c.angle + 1800));
        s.seconds(3.9);
        ASSERT_TRUE(s.manager()._isStarted);
        const size_t end = s.mark();
        s.runToEnd();
        EXPECT_EQ(s.manager()._currentLerpRotationTime, 4.f);
        EXPECT_EQ(s.manager()._startAngle, std::fmod(-(c.angle + 1800), 360.f));
        expectSameTurn(s.shownAngle(), -c.angle);
        EXPECT_EQ(s.labelUnderPointer(), c.label);
        EXPECT_EQ(s.audio(end), c.sounds);
        EXPECT_EQ(GameConstants::currentCoinsInHand, 900 + c.coins);
        EXPECT_EQ(GameConstants::currentGemInHand, 4 + c.gems);
        EXPECT_EQ(s.adShowRequested(end), c.video);
        // The award is saved when it is made, not at some later save.
        EXPECT_EQ(s.saved(SavedProgress::CoinsInHand), 900 + c.coins);
        EXPECT_EQ(s.saved(SavedProgress::GemsInHand), 4 + c.gems);
        EXPECT_EQ(s.manager().coinsInHandTxt->text, std::to_string(900 + c.coins));
        EXPECT_EQ(s.manager().gemsInHandTxt->text, std::to_string(4 + c.gems));
    }
}

// Awards near the top of the int range stop there, in memory and in the saved progress.
TEST(FortuneWheel, AnAwardNearTheTopOfThePurseStopsThere) {
    const int top = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        int sector;  // 1: 5 gems, 6: 500 coins, 0: a rewarded video watched to the end
        int coins, gems;
    };
    const Case cases[] = {
        {"500 coins", 6, top - 100, 4},
        {"5 gems", 1, 1000, top - 2},
        {"the video's spin price", 0, top - 50, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WheelScene s;
        AdsManager& ads = s.startAds();
        GameConstants::currentCoinsInHand = c.coins;
        GameConstants::currentGemInHand = c.gems;
        s.showWheel();
        s.spin(c.sector);
        s.runToEnd();
        if (c.sector == 0) ads.OnVideoAdShowComplete("rewardedVideo", VideoAdCompletion::Completed);
        s.seconds(0.5);
        const int coins = c.sector == 1 ? c.coins - 100 : top;
        const int gems = c.sector == 1 ? top : c.gems;
        EXPECT_EQ(GameConstants::currentCoinsInHand, coins);
        EXPECT_EQ(GameConstants::currentGemInHand, gems);
        EXPECT_EQ(s.saved(SavedProgress::CoinsInHand), coins);
        EXPECT_EQ(s.saved(SavedProgress::GemsInHand), gems);
    }
}

TEST(FortuneWheel, SpinButtonsFollowTheCoinsAndTheRunningSpin) {
    struct Case {
        int coins;
        int sector;  // drawn if the spin runs
        bool canSpin;
        bool canSpinAfter;
    };
    const Case cases[] = {
        {99, 0, false, false},
        {100, 4, true, false},  // nothing won: 0 coins left
        {100, 6, true, true},   // 500 coins won
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, sector " + std::to_string(c.sector));
        WheelScene s;
        GameConstants::currentCoinsInHand = c.coins;
        s.showWheel();
        FortuneWheelManager& w = s.manager();
        for (Button* b : {w.TurnButton1.get(), w.TurnButton2.get()}) {
            EXPECT_EQ(b->interactable, c.canSpin);
            EXPECT_EQ(b->object().getComponent<Image>()->color.a, c.canSpin ? 1.f : 0.5f);
        }
        const size_t from = s.mark();
        s.spin(c.sector);
        EXPECT_EQ(w._isStarted, c.canSpin);
        if (!c.canSpin) {
            EXPECT_EQ(s.audio(from), Strings{});
            EXPECT_EQ(GameConstants::currentCoinsInHand, c.coins);
            continue;
        }
        EXPECT_EQ(GameConstants::currentCoinsInHand, 0);
        s.seconds(1);
        EXPECT_FALSE(w.TurnButton1->interactable);
        EXPECT_FALSE(w.TurnButton2->interactable);
        s.runToEnd();
        s.seconds(kFrame);
        for (Button* b : {w.TurnButton1.get(), w.TurnButton2.get()}) {
            EXPECT_EQ(b->interactable, c.canSpinAfter);
            EXPECT_EQ(b->object().getComponent<Image>()->color.a, c.canSpinAfter ? 1.f : 0.5f);
        }
    }
}

TEST(FortuneWheel, TheHubAndTheBigButtonBothSpin) {
    for (const char* button : {"Hub", "Spin"}) {
        SCOPED_TRACE(button);
        WheelScene s;
        GameConstants::currentCoinsInHand = 300;
        s.showWheel();
        ASSERT_TRUE(s.engine.ui().press("TurnWheel", button));
        EXPECT_TRUE(s.manager()._isStarted);
        EXPECT_EQ(GameConstants::currentCoinsInHand, 200);
    }
}

// The two ends of a spin's span: from -315 to sector 45 (1530 degrees) and from 0 to sector 360 (2160),
// slowing smoothly at both ends, and the second spin starting where the first stopped.
TEST(FortuneWheel, SpinsEaseOverTheirSpanAndStartWhereTheLastStopped) {
    struct Case {
        int first;  // -1: none
        int second;
        float start, final, span;
    };
    const Case cases[] = {{6, 0, -315, -1845, 1530}, {-1, 7, 0, -2160, 2160}, {1, 3, -90, -1980, 1890}};
    // The smootherstep at a quarter, half and three quarters of the 4 s.
    const float eased[] = {0.103515625f, 0.5f, 0.896484375f};
    for (const Case& c : cases) {
        SCOPED_TRACE("to " + std::to_string(c.final));
        WheelScene s;
        GameConstants::currentCoinsInHand = 1000;
        s.showWheel();
        if (c.first >= 0) {
            s.spin(c.first);
            s.runToEnd();
        }
        EXPECT_EQ(s.manager()._startAngle, c.start);
        expectSameTurn(s.shownAngle(), c.start);
        s.spin(c.second);
        EXPECT_EQ(s.manager()._finalAngle, c.final);
        EXPECT_FLOAT_EQ(std::fabs(c.final - c.start), c.span);
        for (const float e : eased) {
            s.seconds(1.0);
            expectSameTurn(s.shownAngle(), c.start - c.span * e);
        }
        s.runToEnd();
        expectSameTurn(s.shownAngle(), c.final);
        EXPECT_EQ(s.manager()._startAngle, std::fmod(c.final, 360.f));
    }
}

// The payment is saved the moment it is made: closing the panel (or losing it) within the first half
// second ends the sequence that refreshes the totals, and must not give the coins back at the next start.
TEST(FortuneWheel, ThePaymentIsSavedAtOnceWhateverBecomesOfThePanel) {
    enum class Then { StaysOpen, Closed, Destroyed, Deactivated };
    for (Then then : {Then::StaysOpen, Then::Closed, Then::Destroyed, Then::Deactivated}) {
        SCOPED_TRACE(static_cast<int>(then));
        WheelScene s;
        GameConstants::currentCoinsInHand = 1500;
        GameConstants::currentGemInHand = 7;
        s.showWheel();
        const size_t from = s.mark();
        s.spin(2);
        EXPECT_EQ(s.saved(SavedProgress::CoinsInHand), 1400);
        EXPECT_EQ(s.saved(SavedProgress::GemsInHand), 7);
        EXPECT_EQ(s.saves(from), 1u);
        s.seconds(0.1);
        Object& panel = *s.wheel.spinMenu;
        if (then == Then::Closed) s.host->HideSpinMenu();
        if (then == Then::Destroyed) s.engine.destroy(panel);
        if (then == Then::Deactivated) panel.setActive(false);
        s.seconds(6);
        EXPECT_EQ(s.saved(SavedProgress::CoinsInHand), 1400);  // the drawn sector pays nothing here
        EXPECT_EQ(GameConstants::currentCoinsInHand, 1400);
    }
}

TEST(FortuneWheel, TheTotalsCatchUpWithThePaymentHalfASecondIntoTheSpin) {
    WheelScene s;
    GameConstants::currentCoinsInHand = 1500;
    CurrencyDisplay::UpdateCoinsAndGemsText(CurrencyDisplay::Pulse::Off);
    s.showWheel();
    s.panels.mStoreMenu->setActive(true);  // a tagged total on screen, showing what is held
    s.spin(2);
    s.seconds(0.4);
    EXPECT_EQ(s.shownTotal(tags::CoinsInHand)->text, "1,500");
    s.seconds(0.15);
    // The panel's counters show plain digits, the tagged totals the grouped form, pulsing.
    EXPECT_EQ(s.manager().coinsInHandTxt->text, "1400");
    Text* tagged = s.shownTotal(tags::CoinsInHand);
    EXPECT_EQ(tagged->text, "1,400");
    EXPECT_GT(tagged->object().localScale().y, 1.f);
}

TEST(FortuneWheel, AHiddenPanelHoldsTheSpinUntilItIsShownAgain) {
    WheelScene s;
    GameConstants::currentCoinsInHand = 1000;
    s.showWheel();
    s.spin(6);
    s.seconds(1.0);
    s.host->HideSpinMenu();
    const float held = s.shownAngle();
    const float spun = s.manager()._currentLerpRotationTime;
    s.seconds(5.0);
    EXPECT_TRUE(s.manager()._isStarted);
    EXPECT_EQ(s.manager()._currentLerpRotationTime, spun);
    EXPECT_EQ(s.shownAngle(), held);
    EXPECT_EQ(GameConstants::currentCoinsInHand, 900);
    s.host->ShowSpinMenu();
    s.seconds(2.9);
    EXPECT_TRUE(s.manager()._isStarted);
    s.runToEnd();
    EXPECT_EQ(GameConstants::currentCoinsInHand, 1400);
}

// A rewarded video the wheel asked for grants one spin's price when it is watched to the end; a
// skipped, unknown or failed one, or one that ends after the wheel has gone, grants nothing.
TEST(FortuneWheel, AWatchedRewardVideoGrantsOneSpinsPrice) {
    enum class End { Network, Skipped, Unknown, ShowFails, WheelGone };
    struct Case {
        const char* what;
        End end;
        int reward;
    };
    const Case cases[] = {
        {"watched to the end", End::Network, 100},
        {"skipped", End::Skipped, 0},
        {"unknown end", End::Unknown, 0},
        {"the show fails", End::ShowFails, 0},
        {"the wheel's scene is gone", End::WheelGone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WheelScene s;
        AdsManager& ads = s.startAds();
        s.engine.adNetworks().settings().showFails = c.end != End::Network;
        GameConstants::currentCoinsInHand = 1000;
        s.showWheel();
        s.spin(0);  // a video sector
        s.runToEnd();
        ASSERT_EQ(ads.myRefClass.get(), &s.manager());
        const size_t from = s.mark();
        switch (c.end) {
            case End::Skipped:
                ads.OnVideoAdShowComplete("rewardedVideo", VideoAdCompletion::Skipped);
                break;
            case End::Unknown:
                ads.OnVideoAdShowComplete("rewardedVideo", VideoAdCompletion::Unknown);
                break;
            case End::WheelGone:
                s.engine.destroy(*s.wheel.spinMenu);
                s.seconds(kFrame);
                ads.OnVideoAdShowComplete("rewardedVideo", VideoAdCompletion::Completed);
                break;
            default:
                break;
        }
        s.seconds(0.5);
        EXPECT_EQ(GameConstants::currentCoinsInHand, 900 + c.reward);
        if (c.reward) {
            EXPECT_EQ(s.saved(SavedProgress::CoinsInHand), 1000);
            EXPECT_EQ(s.audio(from), Strings{"sound:37"});
            EXPECT_EQ(s.manager().coinsInHandTxt->text, "1000");
        } else {
            EXPECT_EQ(s.audio(from), Strings{});
        }
    }
}
