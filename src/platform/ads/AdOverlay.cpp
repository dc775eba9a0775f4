#include "platform/ads/AdOverlay.h"

#include <cmath>
#include <string>

#include "platform/ads/AdNetworks.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"

namespace platform {

namespace {

constexpr int kOverlaySortOrder = 1000;  // above every canvas of the game

Text& label(Object& o, const char* text, float size, Color color) {
    auto& t = o.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    return t;
}

}  // namespace

AdOverlay& AdOverlay::create(Engine& engine) {
    engine.adNetworks().settings().waitForPlayer = true;

    Object& root = engine.createObject("AdOverlay", nullptr, false);
    root.addComponent<Canvas>().sortOrder = kOverlaySortOrder;
    engine.keepAcrossScenes(root);
    auto& overlay = root.addComponent<AdOverlay>();

    // The full-screen panel: it blocks every pointer below it while an ad is shown.
    Object& panel = engine.ui().createElement("AdPanel", &root);
    panel.getComponent<UiRect>()->stretch();
    panel.addComponent<Image>().color = {0.05f, 0.05f, 0.08f, 0.97f};
    overlay.panel_ = panel;
    overlay.title_ = label(element(engine, "AdTitle", panel, {0.5f, 0.5f}, {900, 90}, {0, 80}),
                           "Advertisement", 64, {1, 1, 1, 1});
    overlay.detail_ = label(element(engine, "AdDetail", panel, {0.5f, 0.5f}, {900, 40}, {0, 10}), "", 24,
                            {0.7f, 0.7f, 0.75f, 1});
    overlay.countdown_ = label(element(engine, "AdCountdown", panel, {0.5f, 0.5f}, {900, 40}, {0, -50}), "",
                               28, {0.95f, 0.8f, 0.35f, 1});
    Object& close = element(engine, "AdClose", panel, {1, 1}, {150, 64}, {-100, -60});
    close.addComponent<Image>().sprite = "panel";
    auto& closeButton = close.addComponent<Button>();
    closeButton.bind("CloseAdvertisement", [&engine] { engine.adNetworks().screen().close(); });
    label(element(engine, "AdCloseLabel", close, {0.5f, 0.5f}, {150, 64}, {0, 0}), "Close", 28,
          {0.1f, 0.1f, 0.1f, 1});
    overlay.close_ = closeButton;
    panel.setActive(false);

    // The banner strip, top centre, the size of a phone's standard banner: the level interface keeps
    // its bars and counters clear of it.
    Object& banner = element(engine, "AdBanner", root, {0.5f, 1}, {320, 50}, {0, -27});
    banner.addComponent<Image>().color = {0.93f, 0.93f, 0.88f, 0.95f};
    label(element(engine, "AdBannerText", banner, {0.5f, 0.5f}, {260, 44}, {-18, 0}), "Advertisement", 20,
          {0.2f, 0.2f, 0.25f, 1});
    Object& closeBanner = element(engine, "AdBannerClose", banner, {1, 0.5f}, {36, 36}, {-24, 0});
    closeBanner.addComponent<Image>().sprite = "circle";
    closeBanner.addComponent<Button>().bind("CloseBanner",
                                            [&engine] { engine.adNetworks().screen().closeBanner(); });
    label(element(engine, "AdBannerCloseLabel", closeBanner, {0.5f, 0.5f}, {36, 36}, {0, 0}), "x", 20,
          {0.2f, 0.2f, 0.25f, 1});
    overlay.banner_ = banner;
    banner.setActive(false);

    root.setActive(true);
    return overlay;
}

void AdOverlay::lateUpdate() {
    const SimulatedAdScreen& screen = engine().adNetworks().screen();
    if (panel_ && panel_->activeSelf() != screen.panelShown()) panel_->setActive(screen.panelShown());
    if (banner_ && banner_->activeSelf() != screen.bannerShown()) banner_->setActive(screen.bannerShown());

    // The clock is held every frame: a scene that starts behind the panel may set its own scale, which
    // is then the one given back.
    Time& time = engine().time();
    if (screen.panelShown()) {
        if (!holdingTime_ || time.timeScale() != 0) timeScaleAfterAd_ = time.timeScale();
        holdingTime_ = true;
        time.setTimeScale(0);
    } else if (holdingTime_) {
        holdingTime_ = false;
        time.setTimeScale(timeScaleAfterAd_);
    }
    if (!screen.panelShown()) return;

    const bool rewarded = screen.panelKind() == AdPanelKind::Rewarded;
    if (detail_)
        // The network and the kind of ad only: ids and placement names are the build's settings, not
        // something to show a player.
        detail_->text = (rewarded ? "Rewarded video" : "Interstitial") + std::string(" · ") +
                        screen.panelNetwork() + " network";
    const int wait = static_cast<int>(std::ceil(screen.secondsUntilClosable()));
    if (countdown_) {
        if (wait > 0)
            countdown_->text = (rewarded ? "Reward in " : "Close in ") + std::to_string(wait) + " s";
        else
            countdown_->text = rewarded ? "Reward earned" : "";
    }
    if (close_) close_->interactable = screen.canClose();
}

void AdOverlay::visitRefs(RefVisitor& v) {
    v(panel_);
    v(banner_);
    v(title_);
    v(detail_);
    v(countdown_);
    v(close_);
}

}  // namespace platform
