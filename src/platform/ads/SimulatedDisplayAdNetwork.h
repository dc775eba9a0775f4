// The display ad network that ships: a local simulation whose interstitials load after the delay of
// its settings (or never, without fill) and show on the simulated ad screen. Every call is traced.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdCallbackQueue.h"
#include "platform/ads/DisplayAdNetwork.h"
#include "platform/ads/SimulatedAdScreen.h"
#include "platform/ads/SimulatedAdSettings.h"

namespace platform {

class Time;

class SimulatedDisplayAdNetwork : public DisplayAdNetwork {
  public:
    SimulatedDisplayAdNetwork(const SimulatedAdSettings& settings, AdCallbackQueue& queue,
                              SimulatedAdScreen& screen, const Time& time);

    void initialize(std::function<void()> onComplete) override;
    std::shared_ptr<DisplayInterstitial> createInterstitial(const std::string& unitId) override;
    bool isInitialized() const { return initialized_; }

  private:
    class Interstitial;
    double now() const;

    const SimulatedAdSettings& settings_;
    AdCallbackQueue& queue_;
    SimulatedAdScreen& screen_;
    const Time& time_;
    bool initialized_ = false;
    bool initializing_ = false;
    // Interstitials point back at their network; this says whether it is still there.
    std::shared_ptr<SimulatedDisplayAdNetwork*> self_;
};

}  // namespace platform
