// The video ad network that ships: a local simulation. It answers after the delays of its settings,
// fills or not, fails where told to, shows its ads on the simulated ad screen, and traces every call it
// receives and every callback it makes.
#pragma once

#include <map>
#include <string>

#include "platform/ads/AdCallbackQueue.h"
#include "platform/ads/SimulatedAdScreen.h"
#include "platform/ads/SimulatedAdSettings.h"
#include "platform/ads/VideoAdNetwork.h"

namespace platform {

class Time;

class SimulatedVideoAdNetwork : public VideoAdNetwork {
  public:
    SimulatedVideoAdNetwork(const SimulatedAdSettings& settings, AdCallbackQueue& queue,
                            SimulatedAdScreen& screen, const Time& time);

    void initialize(const std::string& gameId, bool testMode, bool perPlacementMode,
                    VideoAdInitListener* listener) override;
    bool isInitialized() const override { return init_ == Init::Done; }
    void load(const std::string& placementId, VideoAdLoadListener* listener = nullptr) override;
    void show(const std::string& placementId, VideoAdShowListener* listener = nullptr) override;
    void setBannerPosition(BannerPosition position) override;
    void loadBanner(const std::string& placementId, std::function<void()> onLoaded,
                    std::function<void(const std::string& message)> onError) override;
    void hideBanner(bool destroy) override;

    bool isReady(const std::string& placementId) const;
    const std::string& gameId() const { return gameId_; }

  private:
    enum class Init { None, Pending, Done, Failed };
    enum class Placement { Empty, Loading, Ready };
    bool fills(const std::string& placementId) const;
    bool rewarded(const std::string& placementId) const;
    double now() const;
    void post(double delay, std::function<void()> callback);

    const SimulatedAdSettings& settings_;
    AdCallbackQueue& queue_;
    SimulatedAdScreen& screen_;
    const Time& time_;
    Init init_ = Init::None;
    std::string gameId_;
    HeldListener<VideoAdInitListener> initListener_;
    HeldListener<VideoAdLoadListener> defaultLoadListener_;
    std::map<std::string, Placement> placements_;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    std::string bannerPlacement_;
    bool bannerLoaded_ = false;
};

}  // namespace platform
