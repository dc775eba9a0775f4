// The ad overlay: the panel follows the simulated screen, its close button waits for the panel's
// countdown, and the banner strip comes and goes with the banner.
#include <gtest/gtest.h>

#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

using namespace platform;

namespace {
constexpr double kFrame = 1.0 / 60;

// Runs whole 60 Hz frames until the given time is covered, so it can overshoot by a frame.
void run(Engine& engine, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) engine.frame(kFrame);
}
}  // namespace

TEST(AdOverlayTest, ThePanelShowsTheAdAndClosesOnlyOnceItsCountdownHasRun) {
    struct Case {
        AdPanelKind kind;
        double closable;
    };
    for (const Case& c : {Case{AdPanelKind::Interstitial, SimulatedAdScreen::kInterstitialCloseDelay},
                          Case{AdPanelKind::Rewarded, SimulatedAdScreen::kRewardedCountdown}}) {
        Engine engine;
        AdOverlay::create(engine);
        // Creating the overlay turns this setting on. Without it a panel closes by itself, and
        // there would be no countdown or button to test.
        EXPECT_TRUE(engine.adNetworks().settings().waitForPlayer);
        SimulatedAdScreen& screen = engine.adNetworks().screen();
        int closed = 0;
        engine.frame(kFrame);
        screen.openPanel(
            c.kind, "display", "display-interstitial-unit-7", [&] { ++closed; }, [] {});
        // The overlay builds its panel during a frame, so the object can only be looked for after
        // one has run.
        engine.frame(kFrame);
        ASSERT_NE(engine.find("AdPanel"), nullptr);
        // The panel names the network and the kind of ad, never an id or a placement.
        std::vector<Text*> texts;
        // Gathers every text under the panel into one string, so the checks do not depend on which
        // label holds what. The placement passed above contains "unit-7", which would turn up here
        // if it leaked.
        engine.find("AdPanel")->getComponentsInChildren(texts);
        std::string shown;
        for (const Text* t : texts) shown += t->text + "\n";
        EXPECT_NE(shown.find(c.kind == AdPanelKind::Rewarded ? "Rewarded video · display network"
                                                             : "Interstitial · display network"),
                  std::string::npos)
            << shown;
        EXPECT_EQ(shown.find("unit-7"), std::string::npos) << shown;
        EXPECT_FALSE(engine.ui().press("CloseAdvertisement").ok) << "closable only after the countdown";

        // The extra 0.1 s, six frames, keeps rounding of the frame times from leaving the
        // countdown just short.
        run(engine, c.closable + 0.1);
        EXPECT_TRUE(engine.ui().press("CloseAdvertisement").ok);
        engine.frame(kFrame);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(screen.panelShown());
        EXPECT_EQ(engine.find("AdPanel"), nullptr) << "the panel goes with the ad";
    }
}

TEST(AdOverlayTest, TheBannerStripFollowsTheBannerAndSurvivesSceneLoads) {
    Engine engine;
    engine.scenes().registerScene("Next", [](SceneBuild&) {});
    AdOverlay::create(engine);
    SimulatedAdScreen& screen = engine.adNetworks().screen();
    screen.showBanner("bannerPlacement", BannerPosition::TopCenter);
    // The load is requested before the strip has had a frame to appear, so finding it two frames
    // later shows that both the overlay and the banner's state outlive the scene change.
    engine.scenes().loadScene("Next");
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_NE(engine.find("AdBanner"), nullptr);
    EXPECT_TRUE(engine.ui().press("CloseBanner").ok);
    engine.frame(kFrame);
    EXPECT_FALSE(screen.bannerShown());
    EXPECT_EQ(engine.find("AdBanner"), nullptr);
}

TEST(AdOverlayTest, TheGameStandsStillBehindThePanelAndGoesOnWhenItCloses) {
    Engine engine;
    AdOverlay::create(engine);
    SimulatedAdScreen& screen = engine.adNetworks().screen();
    run(engine, 0.5);
    screen.openPanel(
        AdPanelKind::Interstitial, "video", "video", [] {}, [] {});
    engine.frame(kFrame);
    // Read after the frame that puts the panel up; from here on the game clock must not move.
    const double shownAt = engine.time().time();
    run(engine, 1);
    EXPECT_NEAR(engine.time().time(), shownAt, 1e-9) << "no game time passes behind the ad";

    // A scene that starts behind the panel sets its own scale: held all the same, and given back.
    engine.time().setTimeScale(0.5f);
    // The countdown has to run on real time, since game time is held; otherwise the button would
    // never open.
    run(engine, SimulatedAdScreen::kInterstitialCloseDelay);
    // Allows one frame at the new scale, 1/60 x 0.5 or about 0.008 s, to slip by before the
    // overlay holds the clock again.
    EXPECT_NEAR(engine.time().time(), shownAt, kFrame * 0.5 + 1e-9);
    ASSERT_TRUE(engine.ui().press("CloseAdvertisement").ok);
    engine.frame(kFrame);
    // What comes back is the scale set while the panel was up, not the one in force when it
    // opened.
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.5f);
    const double closedAt = engine.time().time();
    run(engine, 1);
    EXPECT_NEAR(engine.time().time() - closedAt, 0.5, 2 * kFrame);
}
