// The engine's two ad networks (a video network and a display network) and the ad screen they share.
// The networks that ship are local simulations; their answers wait in one queue that the engine
// delivers on the main thread at the end of every frame.
#pragma once

#include <memory>

#include "platform/ads/AdCallbackQueue.h"
#include "platform/ads/DisplayAdNetwork.h"
#include "platform/ads/SimulatedAdScreen.h"
#include "platform/ads/SimulatedAdSettings.h"
#include "platform/ads/VideoAdNetwork.h"

namespace platform {

class Engine;
class SimulatedVideoAdNetwork;
class SimulatedDisplayAdNetwork;

class AdNetworks {
  public:
    explicit AdNetworks(Engine& engine);
    ~AdNetworks();
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    VideoAdNetwork& video();
    DisplayAdNetwork& display();

    // How the simulated networks answer; read at every call, so changes apply from the next call on.
    SimulatedAdSettings& settings() { return settings_; }
    // What a front end draws: the full-screen ad panel and the banner strip.
    SimulatedAdScreen& screen() { return screen_; }
    SimulatedVideoAdNetwork& simulatedVideo() { return *video_; }
    SimulatedDisplayAdNetwork& simulatedDisplay() { return *display_; }
    size_t pendingCallbacks() const { return queue_.pending(); }

    // End of the frame: due network answers run here, on the main thread.
    void deliver();

  private:
    Engine& engine_;
    SimulatedAdSettings settings_;
    SimulatedAdScreen screen_;
    AdCallbackQueue queue_;
    std::unique_ptr<SimulatedVideoAdNetwork> video_;
    std::unique_ptr<SimulatedDisplayAdNetwork> display_;
};

}  // namespace platform
