// The simulated ad networks: answers after their delays at the end of a frame, per-placement fill, the
// on-screen panel the desktop draws (closable after 3 s, a rewarded countdown of 5 s), the banner strip,
// and listeners that are gone before their answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetworks.h"
#include "platform/core/Engine.h"

using namespace platform;

namespace {

// Hears the start, load and show answers in one list, each as a string with its placement and
// error or completion name. A single list lets a test compare the order of answers across
// different calls; the free-text messages are left out.
class Recorder : public VideoAdInitListener, public VideoAdLoadListener, public VideoAdShowListener {
  public:
    std::vector<std::string> heard;
    void videoAdsInitialized() override { heard.push_back("initialized"); }
    void videoAdsInitFailed(VideoAdInitError e, const std::string&) override {
        heard.push_back(std::string("initFailed:") + errorName(e));
    }
    void videoAdLoaded(const std::string& id) override { heard.push_back("loaded:" + id); }
    void videoAdFailedToLoad(const std::string& id, VideoAdLoadError e, const std::string&) override {
        heard.push_back("failedToLoad:" + id + ":" + errorName(e));
    }
    void videoAdShowFailed(const std::string& id, VideoAdShowError e, const std::string&) override {
        heard.push_back("showFailed:" + id + ":" + errorName(e));
    }
    void videoAdShowStarted(const std::string& id) override { heard.push_back("started:" + id); }
    void videoAdShowClicked(const std::string& id) override { heard.push_back("clicked:" + id); }
    void videoAdShowCompleted(const std::string& id, VideoAdCompletion s) override {
        heard.push_back("completed:" + id + ":" + completionName(s));
    }
};

// Records in its late update: whatever it sees there was delivered before the end of the frame.
class LateWatcher : public ComponentOf<LateWatcher> {
  public:
    LateWatcher() { setTicks(tick::kLateUpdate); }
    // Must be set before the first frame, because lateUpdate() reads through it without a check.
    const Recorder* recorder = nullptr;
    size_t seenInLateUpdate = 0;
    void lateUpdate() override { seenInLateUpdate = recorder->heard.size(); }
};

class SimulatedAdNetworkTest : public ::testing::Test {
  protected:
    // The 1e-9 keeps rounding from adding a frame: 0.01 summed 49 times may land just under 0.49,
    // and a plain comparison would then run a fiftieth frame.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.frame(kFrame);
    }
    VideoAdNetwork& video() { return engine.adNetworks().video(); }
    SimulatedAdScreen& screen() { return engine.adNetworks().screen(); }
    SimulatedAdSettings& settings() { return engine.adNetworks().settings(); }
    // Starts the network, lets one frame deliver the answer and drops it from the list, so a test
    // sees only its own events. One frame is enough only while initDelay keeps its default.
    void initialize(Recorder& r) {
        video().initialize("video-game-id-android-unset", true, true, &r);
        run(kFrame);
        r.heard.clear();
    }
    static constexpr double kFrame = 0.01;
    Engine engine;
};

}  // namespace

TEST_F(SimulatedAdNetworkTest, AnswersComeAfterTheirDelaysAtTheEndOfAFrame) {
    settings().initDelay = 0.5;
    settings().loadDelay = 0.3;
    Recorder r;
    auto& watcher = engine.createObject("w").addComponent<LateWatcher>();
    watcher.recorder = &r;
    video().initialize("video-game-id-android-unset", true, true, &r);
    run(0.49);
    EXPECT_TRUE(r.heard.empty());
    while (r.heard.empty() && engine.time().time() < 1) engine.frame(kFrame);
    ASSERT_EQ(r.heard, (std::vector<std::string>{"initialized"}));
    // The loop above stops at the first frame with an answer, so the clock shows the delivery time
    // itself: the frame that reaches the 0.5 s delay.
    EXPECT_NEAR(engine.time().time(), 0.5, 1e-6);
    // The watcher counted the list earlier in this same frame, when it was still empty; a delivery
    // before the late updates would have made this 1.
    EXPECT_EQ(watcher.seenInLateUpdate, 0u);  // delivered after the frame's late updates
    video().load("video");                    // no listener: the initialisation listener hears it
    // 0.29 s is just short of the 0.3 s load delay, and the 0.02 s that follow carry it past.
    run(0.29);
    EXPECT_EQ(r.heard.size(), 1u);
    run(0.02);
    EXPECT_EQ(r.heard.back(), "loaded:video");
}

TEST_F(SimulatedAdNetworkTest, FillIsPerPlacementAndShowsNeedALoadedAd) {
    settings().noFill = {"rewardedVideo"};
    Recorder r;
    initialize(r);
    video().load("video");
    video().load("rewardedVideo");
    // A show that cannot start is still answered through its listener, in its turn after the two
    // loads.
    video().show("other", &r);  // never loaded
    run(kFrame);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"loaded:video", "failedToLoad:rewardedVideo:NO_FILL",
                                                 "showFailed:other:NOT_READY"}));
    r.heard.clear();
    video().show("video", &r);
    video().show("video", &r);  // the panel is taken
    // The first show and the refusal of the second are answered before the panel, which nobody
    // watches here, closes itself and reports completion.
    run(2 * kFrame);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"started:video", "showFailed:video:ALREADY_SHOWING",
                                                 "completed:video:COMPLETED"}));
    r.heard.clear();
    video().show("video", &r);  // spent: it must load again
    run(kFrame);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"showFailed:video:NOT_READY"}));
}

TEST_F(SimulatedAdNetworkTest, ThePanelWaitsForThePlayerWhereTheDesktopDrawsIt) {
    // Keeps the panel up until close() is called; with the default it would close itself within a
    // few frames and the countdown could not be observed.
    settings().waitForPlayer = true;
    Recorder r;
    initialize(r);
    struct Case {
        const char* placement;
        AdPanelKind kind;
        double closableAfter;
    };
    for (const Case& c :
         {Case{"video", AdPanelKind::Interstitial, 3.0}, Case{"rewardedVideo", AdPanelKind::Rewarded, 5.0}}) {
        SCOPED_TRACE(c.placement);
        r.heard.clear();
        video().load(c.placement);
        run(kFrame);
        video().show(c.placement, &r);
        run(kFrame);
        ASSERT_TRUE(screen().panelShown());
        EXPECT_EQ(screen().panelKind(), c.kind);
        EXPECT_EQ(screen().panelPlacement(), c.placement);
        run(c.closableAfter - 0.5);
        // One frame has already run since the show, so slightly less than 0.5 s is left; 0.02
        // allows two frames.
        EXPECT_NEAR(screen().secondsUntilClosable(), 0.5, 0.02);
        // A close that comes too early is refused and leaves the panel and its countdown as they
        // were.
        EXPECT_FALSE(screen().close());
        // A click is accepted during the countdown and neither closes the panel nor lengthens the
        // wait: 0.51 s later it can be closed.
        screen().click();
        run(0.51);
        EXPECT_TRUE(screen().canClose());
        EXPECT_TRUE(r.heard.back().rfind("clicked:", 0) == 0);  // the click is heard at the frame's end
        EXPECT_TRUE(screen().close());
        EXPECT_FALSE(screen().panelShown());
        // No frame has run since close(), so completion is reported inside that call, unlike the
        // click, which waits for the end of a frame.
        EXPECT_EQ(r.heard.back(), std::string("completed:") + c.placement + ":COMPLETED");
    }
}

TEST_F(SimulatedAdNetworkTest, DisplayInterstitialsLoadShowOnceAndCanBeDroppedWhileLoading) {
    settings().displayLoadDelay = 0.2;
    DisplayAdNetwork& display = engine.adNetworks().display();
    display.initialize(nullptr);
    auto ad = display.createInterstitial("unit");
    ad->load(DisplayAdRequest{});
    run(0.1);
    EXPECT_FALSE(ad->isLoaded());
    // Brings the total to 0.21 s, one frame past the 0.2 s load delay.
    run(0.11);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_TRUE(screen().panelShown());
    EXPECT_EQ(screen().panelNetwork(), "display");
    // Showing uses the ad up at once, while its panel is still open; another show needs another
    // load.
    EXPECT_FALSE(ad->isLoaded());
    run(kFrame);
    EXPECT_FALSE(screen().panelShown());  // headless: nobody watches, it closes itself
    // Dropped before it loaded: its answer finds nothing, and nothing breaks.
    auto dropped = display.createInterstitial("unit");
    dropped->load(DisplayAdRequest{});
    // Destroys the interstitial while its load is still pending, so the answer that falls due 0.2
    // s after the request must not reach into the freed object.
    dropped.reset();
    run(0.3);
    // Zero means the orphaned answer was taken off the queue when it fell due, not left waiting
    // for its owner.
    EXPECT_EQ(engine.adNetworks().pendingCallbacks(), 0u);
}

TEST_F(SimulatedAdNetworkTest, BannerStripFollowsItsPositionAndCanBeClosedOrHidden) {
    Recorder r;
    initialize(r);
    bool loaded = false;
    std::string error;
    // The position is chosen before the load, because a successful load puts the strip up by
    // itself with no separate show call.
    video().setBannerPosition(BannerPosition::TopCenter);
    video().loadBanner(
        "bannerPlacement", [&] { loaded = true; }, [&](const std::string& m) { error = m; });
    run(kFrame);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(screen().bannerShown());
    EXPECT_EQ(screen().bannerPosition(), BannerPosition::TopCenter);
    screen().closeBanner();
    EXPECT_FALSE(screen().bannerShown());
    // Settings are read per request, so the same placement that filled a moment ago can be made to
    // fail now.
    settings().bannerFill = false;
    video().loadBanner(
        "bannerPlacement", [&] {}, [&](const std::string& m) { error = m; });
    run(kFrame);
    EXPECT_EQ(error, "No fill for placement bannerPlacement");
    // Hiding is allowed when no strip is up, as here after the close and the failed load.
    video().hideBanner(true);
    EXPECT_FALSE(screen().bannerShown());
}

TEST_F(SimulatedAdNetworkTest, AListenerThatIsGoneHearsNothing) {
    // Held by pointer so that the listener can be destroyed between the request and its answer.
    auto r = std::make_unique<Recorder>();
    video().initialize("video-game-id-android-unset", true, true, r.get());
    r.reset();
    run(kFrame);  // the answer finds no listener; no crash
    // The start itself succeeds whether or not anyone is left to hear about it.
    EXPECT_TRUE(video().isInitialized());
    auto shower = std::make_unique<Recorder>();
    video().load("video");
    run(kFrame);
    video().show("video", shower.get());
    shower.reset();
    // Enough frames for the panel to open and close itself with its listener already gone; both
    // answers are simply dropped.
    run(3 * kFrame);
    EXPECT_FALSE(screen().panelShown());
}

TEST_F(SimulatedAdNetworkTest, AnEmptyGameIdOrAFailureSettingFailsTheStart) {
    Recorder r;
    // An empty game id is reported as a failed start through the listener, after a frame like any
    // other answer.
    video().initialize("", false, true, &r);
    run(kFrame);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"initFailed:INVALID_ARGUMENT"}));
    video().load("video", &r);
    video().show("video", &r);
    run(kFrame);
    // Only the last answer is checked, the one to the show: after a failed start it is
    // NOT_INITIALIZED, not the NOT_READY of an ad that was never loaded.
    EXPECT_EQ(r.heard.back(), "showFailed:video:NOT_INITIALIZED");
}

TEST(SimulatedAdSettingsTest, ReadsTheFieldsGivenAndRefusesBadOnesWhole) {
    SimulatedAdSettings s;
    std::string error;
    ASSERT_TRUE(s.readJson({{"fill", false}, {"loadDelay", 0.5}, {"noFill", {"video"}}}, error)) << error;
    EXPECT_FALSE(s.fill);
    EXPECT_DOUBLE_EQ(s.loadDelay, 0.5);
    EXPECT_EQ(s.noFill, (std::vector<std::string>{"video"}));
    // A field missing from the object keeps its value, here the default.
    EXPECT_TRUE(s.displayFill);
    struct Bad {
        nlohmann::json json;
        const char* message;
    };
    // In the third case a valid displayFill stands beside a bad showFails. A reader that applied
    // fields as it went could leave displayFill false, which the check after the loop would catch.
    const Bad cases[] = {
        {{{"fil", false}}, "unknown ad setting 'fil'"},
        {{{"initDelay", -1}}, "ad setting 'initDelay' must be a number of seconds, 0 or more"},
        {{{"displayFill", false}, {"showFails", "yes"}}, "ad setting 'showFails' must be true or false"},
        {{{"noFill", {1}}}, "ad setting 'noFill' must be a list of placement names"},
        {nlohmann::json::array(), "ad settings must be an object"},
    };
    for (const auto& c : cases) {
        // The same settings object goes through all the cases, so the checks after the loop cover
        // every refusal together.
        EXPECT_FALSE(s.readJson(c.json, error));
        EXPECT_EQ(error, c.message);
    }
    EXPECT_TRUE(s.displayFill);  // a refused object changes nothing
    // The 0.5 from the one accepted object is still there after five refusals, and it is written
    // out under the name it was read from.
    EXPECT_EQ(s.toJson()["loadDelay"], 0.5);
}
