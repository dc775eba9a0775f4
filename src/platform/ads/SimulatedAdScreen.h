// What the simulated ad networks put on the screen: one full-screen "Advertisement" panel at a time and
// a banner strip. A front end draws this state and forwards the player's close and click; headless runs
// never draw it and the networks close their panels themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ads/VideoAdNetwork.h"

namespace platform {

enum class AdPanelKind { None, Interstitial, Rewarded };

class SimulatedAdScreen {
  public:
    static constexpr double kInterstitialCloseDelay = 3.0;  // seconds before an interstitial can be closed
    static constexpr double kRewardedCountdown = 5.0;       // a rewarded video counts down this long

    // The full-screen panel.
    bool panelShown() const { return kind_ != AdPanelKind::None; }
    AdPanelKind panelKind() const { return kind_; }
    const std::string& panelNetwork() const { return network_; }  // "video" or "display"
    const std::string& panelPlacement() const { return placement_; }
    double panelSeconds() const { return panelShown() ? now_ - shownAt_ : 0; }
    // The rewarded countdown, or the wait before an interstitial's close button appears; 0 once the
    // panel can be closed.
    double secondsUntilClosable() const;
    bool canClose() const { return panelShown() && secondsUntilClosable() <= 0; }
    // The player's close button; refused (false) while the panel cannot be closed yet.
    bool close();
    // The player taps the ad itself.
    void click();

    // The banner strip.
    bool bannerShown() const { return bannerShown_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    const std::string& bannerPlacement() const { return bannerPlacement_; }
    // The player closes the strip; the network forgets nothing, it merely stops showing it.
    void closeBanner();

    // Used by the simulated networks. `onClosed` runs when the panel goes, `onClick` on a tap.
    uint64_t openPanel(AdPanelKind kind, std::string network, std::string placement,
                       std::function<void()> onClosed, std::function<void()> onClick);
    // Closes panel `id` (if it is still the one shown), whether or not the player could close it.
    void closePanel(uint64_t id);
    void showBanner(std::string placement, BannerPosition position);
    void moveBanner(BannerPosition position) { bannerPosition_ = position; }
    void removeBanner();
    // Unscaled time, advanced by the engine each frame.
    void setNow(double now) { now_ = now; }
    double now() const { return now_; }

  private:
    AdPanelKind kind_ = AdPanelKind::None;
    std::string network_;
    std::string placement_;
    double shownAt_ = 0;
    double now_ = 0;
    uint64_t panelId_ = 0;
    std::function<void()> onClosed_;
    std::function<void()> onClick_;
    bool bannerShown_ = false;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    std::string bannerPlacement_;
};

}  // namespace platform
