/*
 * Holds the state of one full-screen ad panel and one banner strip; it draws nothing itself. A
 * network opens a panel and keeps the id it gets back, and both the player's close and a network's
 * own close end in closePanel, which runs the close callback. Ages are measured against the time
 * last given to setNow, so that must be current when a panel opens.
 */
#include "platform/ads/SimulatedAdScreen.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"

namespace platform {

double SimulatedAdScreen::secondsUntilClosable() const {
    if (!panelShown()) return 0;
    const double wait = kind_ == AdPanelKind::Rewarded ? kRewardedCountdown : kInterstitialCloseDelay;
    const double left = wait - panelSeconds();
    // An interstitial 2 s old gives 3 - 2 = 1; a remainder within the clock tolerance counts as 0,
    // so rounding does not delay the close.
    return left > Time::kClockTolerance ? left : 0;
}

bool SimulatedAdScreen::close() {
    if (!canClose()) return false;
    engine().trace().record(events::kAd, [&] {
        return nlohmann::json{{"network", network_}, {"player", "close"}, {"placement", placement_}};
    });
    closePanel(panelId_);
    return true;
}

void SimulatedAdScreen::click() {
    if (!panelShown()) return;
    engine().trace().record(events::kAd, [&] {
        return nlohmann::json{{"network", network_}, {"player", "click"}, {"placement", placement_}};
    });
    if (onClick_) onClick_();
}

void SimulatedAdScreen::closeBanner() {
    if (!bannerShown_) return;
    engine().trace().record(events::kAd, [&] {
        return nlohmann::json{
            {"network", "video"}, {"player", "closeBanner"}, {"placement", bannerPlacement_}};
    });
    bannerShown_ = false;
}

uint64_t SimulatedAdScreen::openPanel(AdPanelKind kind, std::string network, std::string placement,
                                      std::function<void()> onClosed, std::function<void()> onClick) {
    kind_ = kind;
    network_ = std::move(network);
    placement_ = std::move(placement);
    shownAt_ = now_;
    onClosed_ = std::move(onClosed);
    onClick_ = std::move(onClick);
    return ++panelId_;
}

void SimulatedAdScreen::closePanel(uint64_t id) {
    // Each panel gets a new id, so a close queued for panel 1 does nothing once panel 2 is up.
    if (id != panelId_ || !panelShown()) return;
    kind_ = AdPanelKind::None;
    // Cleared before the callback runs, so a callback that opens another panel keeps its new
    // state.
    auto onClosed = std::move(onClosed_);
    onClosed_ = nullptr;
    onClick_ = nullptr;
    if (onClosed) onClosed();
}

void SimulatedAdScreen::showBanner(std::string placement, BannerPosition position) {
    bannerShown_ = true;
    bannerPlacement_ = std::move(placement);
    bannerPosition_ = position;
}

void SimulatedAdScreen::removeBanner() {
    bannerShown_ = false;
}

}  // namespace platform
