/*
 * Simulates a video ad network with placements, one banner and listeners. Loads and shows are
 * traced, checked against the current state and answered through the callback queue, where each
 * answer is traced before the listener hears it. Until initialize has succeeded, load, show and
 * loadBanner only report failure. A filled load makes a placement ready and showing it empties it
 * again, while the panel and the banner strip themselves live on the ad screen.
 */
#include "platform/ads/SimulatedVideoAdNetwork.h"

#include <algorithm>
#include <memory>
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
        // The caller supplies only the fields special to the event; the network and the call or
        // callback name are added here, so they are present in each record.
        nlohmann::json data = fields();
        data["network"] = "video";
        data[what] = name;
        return data;
    });
}
template <class Fields>
void traceCall(const char* call, Fields fields) {
    trace("call", call, fields);
}
template <class Fields>
void traceCallback(const char* callback, Fields fields) {
    trace("callback", callback, fields);
}
void traceCallback(const char* callback) {
    traceCallback(callback, [] { return nlohmann::json::object(); });
}
}  // namespace

// Gives the spelling used in the trace; a value without a case of its own comes out as UNKNOWN.
// The overloads below do the same for their enums.
const char* errorName(VideoAdInitError error) {
    switch (error) {
        case VideoAdInitError::InternalError:
            return "INTERNAL_ERROR";
        case VideoAdInitError::InvalidArgument:
            return "INVALID_ARGUMENT";
        default:
            return "UNKNOWN";
    }
}

const char* errorName(VideoAdLoadError error) {
    switch (error) {
        case VideoAdLoadError::InitializeFailed:
            return "INITIALIZE_FAILED";
        case VideoAdLoadError::InternalError:
            return "INTERNAL_ERROR";
        case VideoAdLoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case VideoAdLoadError::NoFill:
            return "NO_FILL";
        case VideoAdLoadError::Timeout:
            return "TIMEOUT";
        default:
            return "UNKNOWN";
    }
}

const char* errorName(VideoAdShowError error) {
    switch (error) {
        case VideoAdShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case VideoAdShowError::NotReady:
            return "NOT_READY";
        case VideoAdShowError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
        case VideoAdShowError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case VideoAdShowError::NoConnection:
            return "NO_CONNECTION";
        case VideoAdShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case VideoAdShowError::InternalError:
            return "INTERNAL_ERROR";
        default:
            return "UNKNOWN";
    }
}

const char* completionName(VideoAdCompletion state) {
    switch (state) {
        case VideoAdCompletion::Completed:
            return "COMPLETED";
        case VideoAdCompletion::Skipped:
            return "SKIPPED";
        default:
            return "UNKNOWN";
    }
}

const char* positionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft:
            return "TOP_LEFT";
        case BannerPosition::TopCenter:
            return "TOP_CENTER";
        case BannerPosition::TopRight:
            return "TOP_RIGHT";
        case BannerPosition::BottomLeft:
            return "BOTTOM_LEFT";
        case BannerPosition::BottomCenter:
            return "BOTTOM_CENTER";
        case BannerPosition::BottomRight:
            return "BOTTOM_RIGHT";
        // CENTER is also the fallback, so a new position without a case here would be traced as
        // CENTER.
        default:
            return "CENTER";
    }
}

SimulatedVideoAdNetwork::SimulatedVideoAdNetwork(const SimulatedAdSettings& settings, AdCallbackQueue& queue,
                                                 SimulatedAdScreen& screen, const Time& time)
    : settings_(settings), queue_(queue), screen_(screen), time_(time) {}

double SimulatedVideoAdNetwork::now() const {
    return time_.realSeconds();
}

// The delay counts from the moment of this call, because the current real time is passed along
// with it.
void SimulatedVideoAdNetwork::post(double delay, std::function<void()> callback) {
    queue_.post(now(), delay, std::move(callback));
}

// The noFill list can only take away: with `fill` true and "a" listed, "a" fails and "b" fills,
// while with `fill` false nothing fills whatever the list holds.
bool SimulatedVideoAdNetwork::fills(const std::string& id) const {
    return settings_.fill &&
           std::find(settings_.noFill.begin(), settings_.noFill.end(), id) == settings_.noFill.end();
}

bool SimulatedVideoAdNetwork::rewarded(const std::string& id) const {
    const auto& r = settings_.rewardedPlacements;
    return std::find(r.begin(), r.end(), id) != r.end();
}

bool SimulatedVideoAdNetwork::isReady(const std::string& id) const {
    // Uses find because indexing would add an entry for an id merely asked about. An id that was
    // never loaded is not ready.
    auto it = placements_.find(id);
    return it != placements_.end() && it->second == Placement::Ready;
}

void SimulatedVideoAdNetwork::initialize(const std::string& gameId, bool testMode, bool perPlacementMode,
                                         VideoAdInitListener* listener) {
    traceCall("initialize", [&] {
        return nlohmann::json{
            {"gameId", gameId}, {"testMode", testMode}, {"perPlacementMode", perPlacementMode}};
    });
    // A call made while pending or after success is dropped together with its listener. After a
    // failure init_ is Failed, so a new attempt goes through.
    if (init_ == Init::Pending || init_ == Init::Done) return;  // the network starts once per process
    init_ = Init::Pending;
    gameId_ = gameId;
    initListener_ = listener;
    // If the init listener also implements the load interface, it receives the results of loads
    // that name no listener; otherwise the cast gives null and those loads are only traced.
    defaultLoadListener_ = dynamic_cast<VideoAdLoadListener*>(listener);
    // Decided at the call, so changing initFails during the delay has no effect on this attempt.
    const bool fails = settings_.initFails || gameId.empty();
    post(settings_.initDelay, [this, fails] {
        // Set before the listener is told, so a load made from inside videoAdsInitialized is
        // accepted.
        init_ = fails ? Init::Failed : Init::Done;
        // The listener is fetched when the answer is delivered; if it is null the result is still
        // traced.
        VideoAdInitListener* l = initListener_.get();
        if (fails) {
            const std::string message =
                gameId_.empty() ? "Game id is empty" : "Simulated network refused to initialize";
            // An empty game id takes precedence: with initFails also set, the error is still
            // InvalidArgument.
            const VideoAdInitError error =
                gameId_.empty() ? VideoAdInitError::InvalidArgument : VideoAdInitError::InternalError;
            traceCallback("initializationFailed", [&] {
                return nlohmann::json{{"error", errorName(error)}, {"message", message}};
            });
            if (l) l->videoAdsInitFailed(error, message);
        } else {
            traceCallback("initializationComplete");
            if (l) l->videoAdsInitialized();
        }
    });
}

void SimulatedVideoAdNetwork::load(const std::string& id, VideoAdLoadListener* listener) {
    traceCall("load", [&] { return nlohmann::json{{"placement", id}}; });
    // The load's own listener wins over the default. The choice is copied into `report`, so it
    // stays with this load until the answer arrives.
    HeldListener<VideoAdLoadListener> target =
        listener ? HeldListener<VideoAdLoadListener>(listener) : defaultLoadListener_;
    auto report = [target, id](bool ok, VideoAdLoadError error, const std::string& message) {
        VideoAdLoadListener* l = target.get();
        if (ok) {
            traceCallback("loaded", [&] { return nlohmann::json{{"placement", id}}; });
            if (l) l->videoAdLoaded(id);
        } else {
            traceCallback("failedToLoad", [&] {
                return nlohmann::json{{"placement", id}, {"error", errorName(error)}, {"message", message}};
            });
            if (l) l->videoAdFailedToLoad(id, error, message);
        }
    };
    if (init_ != Init::Done) {
        // Failure takes the queue as well, with no delay, so listeners hear both outcomes by the
        // same route.
        post(0,
             [report] { report(false, VideoAdLoadError::InitializeFailed, "Network is not initialized"); });
        return;
    }
    Placement& state = placements_[id];
    // A ready placement stays ready while it loads again and can still be shown during the delay.
    if (state != Placement::Ready) state = Placement::Loading;
    post(settings_.loadDelay, [this, report, id] {
        // Looked up afresh, since the state may have changed during the delay, for example if a
        // ready ad was shown. Fill is also read now, so a setting changed since the call counts.
        Placement& s = placements_[id];
        if (fills(id)) {
            s = Placement::Ready;
            report(true, VideoAdLoadError::Unknown, "");
        } else {
            // Only Loading falls back to Empty. A placement that was already Ready keeps its
            // earlier ad when a repeated load finds no fill, though the listener is told of the
            // failure.
            if (s == Placement::Loading) s = Placement::Empty;
            report(false, VideoAdLoadError::NoFill, "No fill for placement " + id);
        }
    });
}

void SimulatedVideoAdNetwork::show(const std::string& id, VideoAdShowListener* listener) {
    traceCall("show", [&] { return nlohmann::json{{"placement", id}}; });
    HeldListener<VideoAdShowListener> target(listener);
    // Copies the listener, id and message into the queued callback, because the locals of show are
    // gone when it runs.
    auto fail = [this, target, id](VideoAdShowError error, std::string message) {
        post(0, [target, id, error, message] {
            traceCallback("showFailure", [&] {
                return nlohmann::json{{"placement", id}, {"error", errorName(error)}, {"message", message}};
            });
            if (VideoAdShowListener* l = target.get()) l->videoAdShowFailed(id, error, message);
        });
    };
    // The order of these checks decides the error: an unready placement asked for while a panel is
    // up reports AlreadyShowing, not NotReady. None of them touches the placement, so a ready ad
    // survives a refused show.
    if (init_ != Init::Done) return fail(VideoAdShowError::NotInitialized, "Network is not initialized");
    if (screen_.panelShown()) return fail(VideoAdShowError::AlreadyShowing, "Another ad is showing");
    if (settings_.showFails) return fail(VideoAdShowError::VideoPlayerError, "Simulated video player error");
    if (!isReady(id)) return fail(VideoAdShowError::NotReady, "Placement " + id + " is not ready");

    placements_[id] = Placement::Empty;  // an ad shows once; the placement must load again
    const bool isRewarded = rewarded(id);
    // The panel's close reports completion; a tap on it reports a click.
    auto onClosed = [target, id] {
        // Both the player's close and the timed one arrive here, and both report Completed;
        // Skipped is not sent.
        traceCallback("showComplete", [&] {
            return nlohmann::json{{"placement", id}, {"state", completionName(VideoAdCompletion::Completed)}};
        });
        if (VideoAdShowListener* l = target.get()) l->videoAdShowCompleted(id, VideoAdCompletion::Completed);
    };
    auto onClick = [target, id] {
        traceCallback("showClick", [&] { return nlohmann::json{{"placement", id}}; });
        if (VideoAdShowListener* l = target.get()) l->videoAdShowClicked(id);
    };
    // Brings the screen's clock up to date before openPanel records the start. If it lagged by 2
    // s, the panel would count as 2 s old at the next update and a 3 s wait would shrink to 1 s.
    screen_.setNow(now());
    const uint64_t panel = screen_.openPanel(isRewarded ? AdPanelKind::Rewarded : AdPanelKind::Interstitial,
                                             "video", id, onClosed, onClick);
    // The panel is already on the screen, but its start is reported through the queue. The click
    // and the timed close are posted from inside this callback, so neither is queued before the
    // start has been reported.
    post(0, [this, target, id, panel] {
        traceCallback("showStart", [&] { return nlohmann::json{{"placement", id}}; });
        if (VideoAdShowListener* l = target.get()) l->videoAdShowStarted(id);
        // Posted ahead of the timed close, because a click is ignored once the panel has gone.
        if (settings_.clickOnShow) post(0, [this] { screen_.click(); });
        if (!settings_.waitForPlayer) {
            const double length = rewarded(id) ? settings_.rewardedLength : settings_.interstitialLength;
            // Carries the panel's id, so it cannot close a later panel if this one has already
            // been closed.
            post(length, [this, panel] { screen_.closePanel(panel); });
        }
    });
}

void SimulatedVideoAdNetwork::setBannerPosition(BannerPosition position) {
    traceCall("setBannerPosition", [&] { return nlohmann::json{{"position", positionName(position)}}; });
    // Kept for a banner that loads later, while moveBanner updates the position the screen holds
    // now.
    bannerPosition_ = position;
    screen_.moveBanner(position);
}

void SimulatedVideoAdNetwork::loadBanner(const std::string& id, std::function<void()> onLoaded,
                                         std::function<void(const std::string&)> onError) {
    traceCall("loadBanner", [&] { return nlohmann::json{{"placement", id}}; });
    if (init_ != Init::Done) {
        post(0, [id, onError] {
            const std::string message = "Network is not initialized";
            traceCallback("bannerError", [&] {
                return nlohmann::json{{"placement", id}, {"message", message}};
            });
            if (onError) onError(message);
        });
        return;
    }
    post(settings_.loadDelay, [this, id, onLoaded, onError] {
        // A banner needs bannerFill and the placement's own fill, so `fill` false stops banners
        // too. Its id is not entered in placements_, so loading a banner does not make that
        // placement ready to show.
        if (settings_.bannerFill && fills(id)) {
            bannerLoaded_ = true;
            bannerPlacement_ = id;
            // A filled load puts the strip on the screen straight away, with no separate show
            // step. It uses the position held now, so a setBannerPosition made during the delay
            // counts.
            screen_.showBanner(id, bannerPosition_);
            traceCallback("bannerLoaded", [&] { return nlohmann::json{{"placement", id}}; });
            if (onLoaded) onLoaded();
        } else {
            const std::string message = "No fill for placement " + id;
            traceCallback("bannerError", [&] {
                return nlohmann::json{{"placement", id}, {"message", message}};
            });
            if (onError) onError(message);
        }
    });
}

void SimulatedVideoAdNetwork::hideBanner(bool destroy) {
    traceCall("hideBanner", [&] { return nlohmann::json{{"destroy", destroy}}; });
    // The strip goes whether or not `destroy` is set; the flag only decides if bannerLoaded_ is
    // cleared as well. closeBanner would not do here, as it traces a close by the player.
    screen_.removeBanner();
    if (destroy) bannerLoaded_ = false;
}

}  // namespace platform
