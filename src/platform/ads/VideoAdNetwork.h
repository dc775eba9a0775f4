// The video ad network as the game sees it: initialisation with a game id, full-screen placements
// (interstitial and rewarded) loaded and shown by placement id with listener callbacks, and a banner.
// Every callback arrives on the main thread, at the end of a frame.
#pragma once

#include <functional>
#include <string>

#include "platform/ads/AdListener.h"

namespace platform {

enum class VideoAdInitError { Unknown, InternalError, InvalidArgument };
enum class VideoAdLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class VideoAdShowError {
    Unknown,
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError
};
enum class VideoAdCompletion { Completed, Skipped, Unknown };
enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

// Upper-case names, as the network reports them in its messages ("INTERNAL_ERROR").
const char* errorName(VideoAdInitError error);
const char* errorName(VideoAdLoadError error);
const char* errorName(VideoAdShowError error);
const char* completionName(VideoAdCompletion state);
const char* positionName(BannerPosition position);

class VideoAdInitListener : public virtual AdListener {
  public:
    virtual void videoAdsInitialized() = 0;
    virtual void videoAdsInitFailed(VideoAdInitError error, const std::string& message) = 0;
};

class VideoAdLoadListener : public virtual AdListener {
  public:
    virtual void videoAdLoaded(const std::string& placementId) = 0;
    virtual void videoAdFailedToLoad(const std::string& placementId, VideoAdLoadError error,
                                     const std::string& message) = 0;
};

class VideoAdShowListener : public virtual AdListener {
  public:
    virtual void videoAdShowFailed(const std::string& placementId, VideoAdShowError error,
                                   const std::string& message) = 0;
    virtual void videoAdShowStarted(const std::string& placementId) = 0;
    virtual void videoAdShowClicked(const std::string& placementId) = 0;
    virtual void videoAdShowCompleted(const std::string& placementId, VideoAdCompletion state) = 0;
};

class VideoAdNetwork {
  public:
    virtual ~VideoAdNetwork() = default;

    virtual void initialize(const std::string& gameId, bool testMode, bool perPlacementMode,
                            VideoAdInitListener* listener) = 0;
    virtual bool isInitialized() const = 0;
    // A load without a listener reports to the initialisation listener, if that one also listens for
    // loads (the network's default listener).
    virtual void load(const std::string& placementId, VideoAdLoadListener* listener = nullptr) = 0;
    virtual void show(const std::string& placementId, VideoAdShowListener* listener = nullptr) = 0;

    virtual void setBannerPosition(BannerPosition position) = 0;
    virtual void loadBanner(const std::string& placementId, std::function<void()> onLoaded,
                            std::function<void(const std::string& message)> onError) = 0;
    // Takes the banner off the screen; with `destroy` it must be loaded again before it shows.
    virtual void hideBanner(bool destroy) = 0;
};

}  // namespace platform
