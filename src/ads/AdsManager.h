// The game's one point of contact with the two ad networks: it starts both once per process, keeps a
// display interstitial loaded, and offers the three-step interstitial rotation, the rewarded video and
// the banner. Failures never reach the player; they end in a log line. It lives on an object of the
// start-up scene, survives every scene load and is reached through its static instance.
#pragma once

#include <memory>
#include <string>

#include "BuildSettings.h"
#include "platform/ads/DisplayAdNetwork.h"
#include "platform/ads/VideoAdNetwork.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

class AdsManager : public platform::ComponentOf<AdsManager>,
                   public platform::VideoAdInitListener,
                   public platform::VideoAdLoadListener,
                   public platform::VideoAdShowListener {
  public:
    // The one live instance.
    static inline platform::Ref<AdsManager> adsInitializer;
    static AdsManager* Instance() { return adsInitializer.get(); }

    bool adsUnavailable = false;
    std::string _androidGameId = build_settings::kVideoGameIdAndroid;
    std::string _iOsGameId = build_settings::kVideoGameIdIos;
    bool _testMode = build_settings::kAdsTestMode;
    bool _enablePerPlacementMode = true;
    std::string _gameId;
    std::string non_rewarded_video_ads = "video";
    std::string my_non_rewarded_video_ads = "video";
    std::string rewarded_video_ads = "rewardedVideo";
    std::string banner_video_ads = "bannerPlacement";
    std::string appId = build_settings::kDisplayAppId;
    std::string adUnitIdInterstitial1 = build_settings::kDisplayInterstitialUnitId;
    std::shared_ptr<platform::DisplayInterstitial> interstitial1;
    bool isVideoBannerVisible = false;
    bool isDaySkipped = false;
    bool isRewardedVideoLoaded = false;
    platform::Ref<platform::Component> myRefClass;
    int currentAdCounter = 0;
    static constexpr int DisplayAds_Max_Attempts = 20;
    int displayAdsAttemptCounter = 0;

    // Shows the next interstitial of the rotation: video, display, video, and round again.
    void showInterstitialAdsInCounter();
    // Shows the rewarded video for `referClass`; if that component is a RewardedVideoReceiver it is told
    // how the video ended.
    void ShowRewardedAd(platform::Component* referClass);
    bool CheckRewardedVideoAvailable() const { return isRewardedVideoLoaded; }
    void HideAllTypeOfBannerAds();

    // The video network's callbacks.
    void OnInitializationComplete();
    void OnInitializationFailed(platform::VideoAdInitError error, const std::string& message);
    void OnVideoAdLoaded(const std::string& placementId);
    void OnVideoAdFailedToLoad(const std::string& placementId, platform::VideoAdLoadError error,
                               const std::string& message);
    void OnVideoAdShowFailure(const std::string& placementId, platform::VideoAdShowError error,
                              const std::string& message);
    void OnVideoAdShowStart(const std::string& placementId);
    void OnVideoAdShowClick(const std::string& placementId);
    void OnVideoAdShowComplete(const std::string& placementId, platform::VideoAdCompletion state);
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);

    void onCreate() override;
    void visitRefs(platform::RefVisitor& visitor) override { visitor(myRefClass); }

  private:
    void MyStart();
    void RequestInterstitial01();
    platform::Sequence ShowInterstitialAds01WhenReady();

    // The listener roles, as the network calls them.
    void videoAdsInitialized() override { OnInitializationComplete(); }
    void videoAdsInitFailed(platform::VideoAdInitError e, const std::string& m) override {
        OnInitializationFailed(e, m);
    }
    void videoAdLoaded(const std::string& id) override { OnVideoAdLoaded(id); }
    void videoAdFailedToLoad(const std::string& id, platform::VideoAdLoadError e,
                             const std::string& m) override {
        OnVideoAdFailedToLoad(id, e, m);
    }
    void videoAdShowFailed(const std::string& id, platform::VideoAdShowError e,
                           const std::string& m) override {
        OnVideoAdShowFailure(id, e, m);
    }
    void videoAdShowStarted(const std::string& id) override { OnVideoAdShowStart(id); }
    void videoAdShowClicked(const std::string& id) override { OnVideoAdShowClick(id); }
    void videoAdShowCompleted(const std::string& id, platform::VideoAdCompletion s) override {
        OnVideoAdShowComplete(id, s);
    }

    platform::Wait displayAdsWait_{0.1f};  // between two readiness checks of the display interstitial
};
