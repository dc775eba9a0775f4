/*
 * Simulates a display ad network whose interstitials load after a delay, show once on the ad
 * screen and report their progress to the trace. Load results, the end of initialisation and timed
 * closes go through the callback queue. The caller owns the interstitials, which reach the network
 * through a weak handle, so either side may be destroyed first.
 */
#include "platform/ads/SimulatedDisplayAdNetwork.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"

namespace platform {

namespace {
// A call or callback in the running engine's trace, with the fields `fields()` makes.
template <class Fields>
void trace(const char* what, const char* name, Fields fields) {
    engine().trace().record(events::kAd, [&] {
        // `what` becomes a key, so "call" and "load" record {"call": "load"}. It and "network" are
        // set last and replace a field of the same name.
        nlohmann::json data = fields();
        data["network"] = "display";
        data[what] = name;
        return data;
    });
}
void trace(const char* what, const char* name) {
    trace(what, name, [] { return nlohmann::json::object(); });
}
}  // namespace

// load sets loading_; the queued answer clears it and sets loaded_ if the ad fills; show trades
// loaded_ for spent_. Without fill all three are false again, so another load is accepted, whereas
// a spent interstitial cannot be reused.
class SimulatedDisplayAdNetwork::Interstitial : public DisplayInterstitial,
                                                public std::enable_shared_from_this<Interstitial> {
  public:
    Interstitial(std::weak_ptr<SimulatedDisplayAdNetwork*> network, std::string unitId)
        : network_(std::move(network)), unitId_(std::move(unitId)) {}

    const std::string& unitId() const override { return unitId_; }

    void load(const DisplayAdRequest& /*request*/) override {
        trace("call", "load", [&] { return nlohmann::json{{"unitId", unitId_}}; });
        auto net = network_.lock();
        // A load that is not needed is still traced, but queues nothing and gets no answer of its
        // own.
        if (!net || loading_ || loaded_ || spent_) return;
        SimulatedDisplayAdNetwork& n = **net;
        loading_ = true;
        std::weak_ptr<Interstitial> weak = weak_from_this();
        // Fill is decided at the call, so changing the setting during the delay does not alter
        // this load.
        const bool fill = n.settings_.displayFill;
        n.queue_.post(n.now(), n.settings_.displayLoadDelay, [weak, fill] {
            auto self = weak.lock();
            if (!self) return;  // dropped by the game before it loaded
            self->loading_ = false;
            self->loaded_ = fill;
            if (fill) {
                trace("callback", "loaded", [&] { return nlohmann::json{{"unitId", self->unitId_}}; });
            } else {
                trace("callback", "failedToLoad", [&] {
                    return nlohmann::json{{"unitId", self->unitId_}, {"message", "No fill"}};
                });
            }
        });
    }

    bool isLoaded() const override {
        trace("call", "isLoaded", [&] { return nlohmann::json{{"unitId", unitId_}, {"result", loaded_}}; });
        return loaded_;
    }

    void show() override {
        trace("call", "show", [&] { return nlohmann::json{{"unitId", unitId_}}; });
        auto net = network_.lock();
        if (!net) return;
        SimulatedDisplayAdNetwork& n = **net;
        // Failures appear only in the trace, since show returns nothing and takes no callback.
        if (!loaded_) {
            trace("callback", "showFailure", [&] {
                return nlohmann::json{{"unitId", unitId_}, {"message", "Not loaded"}};
            });
            return;
        }
        // Checked before loaded_ is cleared, so an ad refused because of another panel can be
        // shown later.
        if (n.screen_.panelShown()) {
            trace("callback", "showFailure", [&] {
                return nlohmann::json{{"unitId", unitId_}, {"message", "Another ad is showing"}};
            });
            return;
        }
        loaded_ = false;
        spent_ = true;
        // The panel's callbacks copy the id instead of holding `this`, because the interstitial
        // may be dropped while its panel is open.
        const std::string unit = unitId_;
        // openPanel stamps the panel with the screen's clock; a stale clock would make it look
        // older than it is and closable too soon.
        n.screen_.setNow(n.now());
        const uint64_t panel = n.screen_.openPanel(
            AdPanelKind::Interstitial, "display", unitId_,
            [unit] { trace("callback", "closed", [&] {
                         return nlohmann::json{{"unitId", unit}};
                     }); },
            [unit] { trace("callback", "clicked", [&] {
                         return nlohmann::json{{"unitId", unit}};
                     }); });
        trace("callback", "opened", [&] { return nlohmann::json{{"unitId", unitId_}}; });
        if (!n.settings_.waitForPlayer) {
            SimulatedAdScreen* screen = &n.screen_;
            std::weak_ptr<SimulatedDisplayAdNetwork*> alive = network_;
            // The panel id makes this a no-op if that panel has already gone, and the weak handle
            // skips it once the network is destroyed.
            n.queue_.post(n.now(), n.settings_.interstitialLength, [screen, alive, panel] {
                if (!alive.expired()) screen->closePanel(panel);
            });
        }
    }

  private:
    std::weak_ptr<SimulatedDisplayAdNetwork*> network_;
    std::string unitId_;
    bool loading_ = false;
    bool loaded_ = false;
    bool spent_ = false;
};

// self_ keeps the handle alive, so the interstitials' weak copies expire when the network goes.
SimulatedDisplayAdNetwork::SimulatedDisplayAdNetwork(const SimulatedAdSettings& settings,
                                                     AdCallbackQueue& queue, SimulatedAdScreen& screen,
                                                     const Time& time)
    : settings_(settings),
      queue_(queue),
      screen_(screen),
      time_(time),
      self_(std::make_shared<SimulatedDisplayAdNetwork*>(this)) {}

double SimulatedDisplayAdNetwork::now() const {
    return time_.realSeconds();
}

void SimulatedDisplayAdNetwork::initialize(std::function<void()> onComplete) {
    trace("call", "initialize");
    // A repeated call is traced, but its onComplete is not kept or run.
    if (initialized_ || initializing_) return;
    initializing_ = true;
    queue_.post(now(), settings_.displayInitDelay, [this, onComplete = std::move(onComplete)] {
        initializing_ = false;
        // Set before onComplete, so isInitialized is already true inside it.
        initialized_ = true;
        trace("callback", "initializationComplete");
        if (onComplete) onComplete();
    });
}

std::shared_ptr<DisplayInterstitial> SimulatedDisplayAdNetwork::createInterstitial(
    const std::string& unitId) {
    trace("call", "createInterstitial", [&] { return nlohmann::json{{"unitId", unitId}}; });
    // Neither creating nor loading an interstitial checks that initialisation has finished.
    return std::make_shared<Interstitial>(self_, unitId);
}

}  // namespace platform
