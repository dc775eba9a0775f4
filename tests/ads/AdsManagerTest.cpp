// The ads manager against the simulated networks: start-up, the interstitial rotation with and without
// fill, failed shows and a failed start, the rewarded video, the banner, the one-instance rule and the
// log lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "platform/ads/AdNetworks.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

using platform::Engine;
using platform::Trace;

namespace {

// Runs the real manager in a fresh engine for each test and judges it by the trace. A test changes
// settings() first where start-up should feel it, calls start(), takes a mark(), acts, lets time
// pass with run(), and then reads traffic() or shows() from that mark on.
class AdsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Log::setQuiet(true);
        // traffic() and mark() read the events back from memory, so the trace has to keep them
        // there.
        engine.trace().setKeepInMemory(true);
    }
    // The quiet switch is set on the log as a whole, not on this engine, so it has to be put back
    // for the tests that follow.
    void TearDown() override { platform::Log::setQuiet(false); }
    platform::SimulatedAdSettings& settings() { return engine.adNetworks().settings(); }
    // The tenth of a second covers the start-up and the first loads under the default settings. A
    // test that wants a slower or failing start must change the settings before this call.
    AdsManager& start() {
        AdsManager& m = engine.createObject("AdsManager").addComponent<AdsManager>();
        run(0.1);
        return m;
    }
    void run(double seconds) {
        // Adding 0.01 again and again can land just under the target and would then run one frame
        // too many; the small allowance prevents that.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.frame(kFrame);
    }
    // The manager's traffic as short lines: "video.show:video", "display.isLoaded", "log:UAL:::video".
    // `onlyCalls` keeps the manager's own calls and log lines, not the networks' answers.
    std::vector<std::string> traffic(bool onlyCalls = true, size_t from = 0) const {
        std::vector<std::string> out;
        const auto& events = engine.trace().events();
        for (size_t i = from; i < events.size(); ++i) {
            const auto& e = events[i];
            if (e.kind == "log") {
                out.push_back("log:" + e.data["line"].get<std::string>());
            } else if (e.kind == "ad" && (e.data.contains("call") || !onlyCalls)) {
                std::string line = e.data["network"].get<std::string>() + ".";
                for (const char* what : {"call", "callback", "player"})
                    if (e.data.contains(what)) line += e.data[what].get<std::string>();
                if (e.data.contains("placement")) line += ":" + e.data["placement"].get<std::string>();
                out.push_back(line);
            }
        }
        return out;
    }
    // Matching ".show" is enough because traffic(true) has already dropped the answers; otherwise
    // "video.showFailure:video" would match as well.
    std::vector<std::string> shows(size_t from = 0) const {
        std::vector<std::string> out;
        for (const auto& line : traffic(true, from))
            if (line.find(".show") != std::string::npos) out.push_back(line);
        return out;
    }
    // The number of events so far, handed to traffic() or shows() as the index from which to read.
    size_t mark() const { return engine.trace().events().size(); }

    static constexpr double kFrame = 0.01;
    Engine engine;
};

}  // namespace

// Compares the entire traffic of the start in order. Both networks are asked to start before
// either answers; the display interstitial is loaded straight away, while the banner and the two
// video placements wait for the video network's completion.
TEST_F(AdsManagerTest, StartsBothNetworksOnceAndLoadsPlacementsAfterTheVideoNetworkIsReady) {
    AdsManager& m = start();
    const std::vector<std::string> expected = {
        "log:isDaySkipped:::True",
        "video.initialize",
        "display.initialize",
        "display.createInterstitial",
        "display.load",
        "log:Video ads initialization complete.",
        "video.setBannerPosition",
        "video.loadBanner:bannerPlacement",
        "video.load:video",
        "video.load:rewardedVideo",
        "log:Banner loaded",
        "log:UAL:::video",
        "log:UAL:::rewardedVideo",
    };
    EXPECT_EQ(traffic(), expected);
    EXPECT_EQ(m._gameId, build_settings::kVideoGameIdAndroid);
    for (const auto& e : engine.trace().events())
        if (e.kind == "ad" && e.data.value("call", "") == "initialize" && e.data["network"] == "video") {
            EXPECT_EQ(e.data["gameId"], build_settings::kVideoGameIdAndroid);
            EXPECT_EQ(e.data["testMode"], build_settings::kAdsTestMode);
            EXPECT_EQ(e.data["perPlacementMode"], true);
        }
    EXPECT_TRUE(m.isDaySkipped);
    EXPECT_TRUE(m.CheckRewardedVideoAvailable());
    EXPECT_TRUE(m.isVideoBannerVisible);
    EXPECT_TRUE(engine.adNetworks().screen().bannerShown());
    EXPECT_EQ(engine.adNetworks().screen().bannerPosition(), platform::BannerPosition::TopCenter);
}

TEST_F(AdsManagerTest, OnIosTheIosGameIdIsUsed) {
    // The platform is switched before start(), since the game id is chosen while the manager
    // starts.
    engine.application().setPlatform(platform::DevicePlatform::Ios);
    AdsManager& m = start();
    EXPECT_EQ(m._gameId, build_settings::kVideoGameIdIos);
}

// The rotation has three steps: 0 and 2 show the video, 1 the display interstitial. Four calls
// take the counter through 0, 1, 2 and 0 again, which leaves it at 1.
TEST_F(AdsManagerTest, RotationWithFillShowsVideoThenDisplayThenVideo) {
    AdsManager& m = start();
    const size_t from = mark();
    for (int i = 0; i < 4; ++i) {
        m.showInterstitialAdsInCounter();
        run(0.2);
    }
    EXPECT_EQ(shows(from), (std::vector<std::string>{"video.show:video", "display.show", "video.show:video",
                                                     "video.show:video"}));
    EXPECT_EQ(m.currentAdCounter, 1);
    // Each shown interstitial had its successor loading at once.
    const auto lines = traffic(true, from);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "log:UASS:::video"), 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "display.createInterstitial"), 1);
}

// Setting the counter to 1 goes straight to the display step. It asks every 0.1 s, so 20 checks
// span 19 gaps or 1.9 s; one gap later it gives up and moves on to the video of step 2, after
// which the counter wraps to 0.
TEST_F(AdsManagerTest, ADisplayInterstitialThatNeverLoadsIsGivenUpAfterTwentyChecks) {
    settings().displayFill = false;
    AdsManager& m = start();
    m.currentAdCounter = 1;
    const size_t from = mark();
    std::vector<double> checks;
    double videoShownAt = -1;
    m.showInterstitialAdsInCounter();
    run(2.5);
    const auto& events = engine.trace().events();
    for (size_t i = from; i < events.size(); ++i) {
        if (events[i].kind != "ad" || !events[i].data.contains("call")) continue;
        if (events[i].data["call"] == "isLoaded") checks.push_back(events[i].time);
        // Keeps only the first show, whichever network it came from; the list of shows further
        // down proves that it was the video.
        if (events[i].data["call"] == "show" && videoShownAt < 0) videoShownAt = events[i].time;
    }
    ASSERT_EQ(checks.size(), 20u);
    // The tolerance is one 0.01 s frame and a little for rounding.
    EXPECT_NEAR(checks.back() - checks.front(), 1.9, 0.011);
    EXPECT_NEAR(videoShownAt - checks.front(), 2.0, 0.011);
    EXPECT_EQ(shows(from), (std::vector<std::string>{"video.show:video"}));
    EXPECT_EQ(m.currentAdCounter, 0);
    EXPECT_EQ(m.displayAdsAttemptCounter, 0);
}

// The failure callback loads again and starts the next step before it writes its own log line, so
// that line comes after the display calls. A change that logs first would alter this order.
TEST_F(AdsManagerTest, AFailedShowAtStepZeroStartsTheDisplayStepWithinTheSameCallback) {
    settings().noFill = {"video"};
    AdsManager& m = start();
    const size_t from = mark();
    m.showInterstitialAdsInCounter();
    run(0.05);
    // The answers are included here, because the point is where the failure falls among the
    // manager's calls.
    const std::vector<std::string> lines = traffic(false, from);
    const std::vector<std::string> expected = {
        "video.show:video", "video.showFailure:video",
        "video.load:video",  // the other interstitial placement, for next time
        "display.isLoaded",  // the display step, started inside the failure callback
        "display.show",     "display.opened",          "display.createInterstitial", "display.load",
        "log:UASF:::video",  // logged last
    };
    // Only the beginning is compared, as more answers may follow within the 0.05 s. The size check
    // keeps the copy below from reading past the end.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
    EXPECT_EQ(m.currentAdCounter, 2);
}

TEST_F(AdsManagerTest, WithNoAdAnywhereTheRotationKeepsCycling) {
    settings().fill = false;
    settings().displayFill = false;
    AdsManager& m = start();
    const size_t from = mark();
    m.showInterstitialAdsInCounter();
    run(3.0);
    // Step 0 fails, the display step waits 2 s, steps 2 and 0 fail in turn, the display step waits again.
    EXPECT_EQ(shows(from),
              (std::vector<std::string>{"video.show:video", "video.show:video", "video.show:video"}));
    // The second wait began about 2 s in and is still going at 3 s, yet the counter already reads
    // 2: it moves on when a step starts, not when it ends.
    EXPECT_EQ(m.currentAdCounter, 2);
}

// A failed start turns the interstitial calls into no-ops that do not even move the counter. The
// rewarded video has no such guard: the request still goes out and comes back as a failed show.
TEST_F(AdsManagerTest, AfterAFailedStartTheRotationIsOffButTheRewardedVideoStillAsks) {
    settings().initFails = true;
    AdsManager& m = start();
    EXPECT_TRUE(m.adsUnavailable);
    const auto lines = traffic();
    EXPECT_NE(
        std::find(
            lines.begin(), lines.end(),
            "log:Video ads initialization failed: INTERNAL_ERROR - Simulated network refused to initialize"),
        lines.end());
    const size_t from = mark();
    m.showInterstitialAdsInCounter();
    m.showInterstitialAdsInCounter();
    run(0.5);
    EXPECT_TRUE(shows(from).empty());
    EXPECT_EQ(m.currentAdCounter, 0);
    m.ShowRewardedAd(&m);
    run(0.05);
    EXPECT_EQ(shows(from), (std::vector<std::string>{"video.show:rewardedVideo"}));
    const auto after = traffic(true, from);
    EXPECT_EQ(after.back(), "log:UASF:::rewardedVideo");
}

// The clip completes about 1 s after the show and the reload takes 0.5 s more. The checks at 1.1 s
// and 1.4 s therefore find it unavailable, and the one at 1.7 s finds it ready.
TEST_F(AdsManagerTest, RewardedVideoIsUnavailableFromItsCompletionUntilItHasLoadedAgain) {
    settings().rewardedLength = 1.0;
    settings().clickOnShow = true;
    AdsManager& m = start();
    ASSERT_TRUE(m.CheckRewardedVideoAvailable());
    // The delay is raised only after start(), so the first load is quick and only the reload is
    // slow enough to observe.
    settings().loadDelay = 0.5;
    platform::Component* wheel =
        &engine.createObject("Wheel").addComponent<platform::AudioSource>();  // any kind
    const size_t from = mark();
    m.ShowRewardedAd(wheel);
    EXPECT_EQ(m.myRefClass.get(), wheel);
    EXPECT_TRUE(m.CheckRewardedVideoAvailable());  // showing does not consult or clear the flag
    run(1.1);
    EXPECT_FALSE(m.CheckRewardedVideoAvailable());
    run(0.3);
    EXPECT_FALSE(m.CheckRewardedVideoAvailable());
    run(0.3);
    EXPECT_TRUE(m.CheckRewardedVideoAvailable());
    const auto lines = traffic(true, from);
    // A click and a completion log the same line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "log:UASC:::rewardedVideo"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "video.load:rewardedVideo"), 1);
}

// With a load delay of 1 s the banner is still on its way when start() returns, so the first
// request to hide it makes no call at all and is not remembered: the banner still appears once
// loaded.
TEST_F(AdsManagerTest, BannerIsHiddenOnlyOnceItHasLoadedAndEveryLaterCallAsksAgain) {
    settings().loadDelay = 1.0;
    AdsManager& m = start();
    size_t from = mark();
    m.HideAllTypeOfBannerAds();
    EXPECT_TRUE(traffic(true, from).empty());
    run(1.0);
    ASSERT_TRUE(m.isVideoBannerVisible);
    ASSERT_TRUE(engine.adNetworks().screen().bannerShown());
    from = mark();
    m.HideAllTypeOfBannerAds();
    EXPECT_FALSE(engine.adNetworks().screen().bannerShown());
    m.HideAllTypeOfBannerAds();
    EXPECT_EQ(traffic(true, from), (std::vector<std::string>{"video.hideBanner", "video.hideBanner"}));
    EXPECT_TRUE(m.isVideoBannerVisible);  // never cleared
}

// The first manager shows one interstitial beforehand, so its counter of 1 proves that its state
// survived and was not started afresh.
TEST_F(AdsManagerTest, ASecondManagerRemovesItsOwnObjectAndTheFirstKeepsItsPlace) {
    AdsManager& m = start();
    m.showInterstitialAdsInCounter();
    run(0.1);
    const size_t from = mark();
    platform::Object& second = engine.createObject("AdsManager2");
    second.addComponent<AdsManager>();
    // Checked before any frame runs: the second manager removes its object while the component is
    // being added.
    EXPECT_TRUE(second.destroyed());
    run(0.1);
    EXPECT_EQ(AdsManager::Instance(), &m);
    EXPECT_EQ(m.currentAdCounter, 1);
    EXPECT_TRUE(traffic(true, from).empty());  // the second one started nothing
}

// Calls the manager's callbacks directly, so each line is tied to its callback without arranging a
// network that would produce it.
TEST_F(AdsManagerTest, CallbackLogLines) {
    AdsManager& m = start();
    struct Case {
        std::function<void()> call;
        const char* line;
    };
    using E = platform::VideoAdShowError;
    const Case cases[] = {
        {[&] { m.OnVideoAdLoaded("video"); }, "UAL:::video"},
        {[&] { m.OnVideoAdFailedToLoad("rewardedVideo", platform::VideoAdLoadError::NoFill, "none"); },
         "UAFL:::rewardedVideo"},
        {[&] { m.OnVideoAdShowStart("bannerPlacement"); }, "UASS:::bannerPlacement"},
        {[&] { m.OnVideoAdShowFailure("rewardedVideo", E::NotReady, "x"); }, "UASF:::rewardedVideo"},
        {[&] { m.OnVideoAdShowClick("video"); }, "UASC:::video"},
        {[&] { m.OnVideoAdShowComplete("video", platform::VideoAdCompletion::Skipped); }, "UASC:::video"},
        {[&] { m.OnBannerLoaded(); }, "Banner loaded"},
        {[&] { m.OnBannerError("no connection"); }, "Banner Error: no connection"},
        {[&] { m.OnInitializationFailed(platform::VideoAdInitError::InvalidArgument, "bad id"); },
         "Video ads initialization failed: INVALID_ARGUMENT - bad id"},
    };
    for (const auto& c : cases) {
        const size_t from = mark();
        // No frame runs inside this loop, so no delayed answer can slip in between the call and
        // its log line.
        c.call();
        const auto lines = traffic(true, from);
        ASSERT_FALSE(lines.empty()) << c.line;
        // Only the last line counts, because a callback may make calls of its own before it logs,
        // as the failed show does.
        EXPECT_EQ(lines.back(), std::string("log:") + c.line);
    }
    // The failed load of the rewarded placement cleared its flag; the other placements did not.
    EXPECT_FALSE(m.isRewardedVideoLoaded);
    m.OnVideoAdFailedToLoad("video", platform::VideoAdLoadError::NoFill, "none");
    m.OnVideoAdLoaded("rewardedVideo");
    EXPECT_TRUE(m.isRewardedVideoLoaded);
}
