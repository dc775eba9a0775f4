/*
 * Starts the video and display networks from the first manager created and then works largely from
 * their callbacks. The banner and the first video loads wait for the video network's success,
 * while the display interstitial is requested at once. The interstitial rotation runs on
 * currentAdCounter; a step that cannot show calls the rotation again, so the next step takes its
 * place. Rewarded videos stay outside the rotation: the asking component is held in myRefClass
 * until the completion callback passes it the result.
 */
#include "ads/AdsManager.h"

#include <exception>

#include "ads/RewardedVideoReceiver.h"
#include "platform/ads/AdNetworks.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using platform::Log;

// The first instance claims the static handle and starts the networks. A later one, while the
// first still lives, destroys itself without reaching MyStart, so the networks are not initialized
// twice.
void AdsManager::onCreate() {
    if (!adsInitializer) {
        adsInitializer = this;
        MyStart();
    } else if (adsInitializer.get() != this) {
        engine().keepAcrossScenes(object());
        engine().destroy(object());
        return;
    }
    engine().keepAcrossScenes(object());
}

void AdsManager::MyStart() {
    isDaySkipped = true;
    Log::line(std::string("isDaySkipped:::") + (isDaySkipped ? "True" : "False"));
    if (!isDaySkipped) return;
    platform::AdNetworks& ads = engine().adNetworks();
    _gameId =
        engine().application().platform() == platform::DevicePlatform::Ios ? _iOsGameId : _androidGameId;
    ads.video().initialize(_gameId, _testMode, _enablePerPlacementMode, this);
    ads.display().initialize([] {});
    RequestInterstitial01();
}

void AdsManager::RequestInterstitial01() {
    // Replaces the previous interstitial with a fresh one. A null result is tolerated, because the
    // readiness loop treats an empty handle as not loaded yet.
    interstitial1 = engine().adNetworks().display().createInterstitial(adUnitIdInterstitial1);
    if (interstitial1) interstitial1->load(platform::DisplayAdRequest{});
}

void AdsManager::OnInitializationComplete() {
    Log::line("Video ads initialization complete.");
    platform::VideoAdNetwork& video = engine().adNetworks().video();
    video.setBannerPosition(platform::BannerPosition::TopCenter);
    // The banner's answers come frames later; the handle reads empty if the manager has gone by then.
    platform::Ref<AdsManager> self(this);
    video.loadBanner(
        banner_video_ads,
        [self] {
            if (self) self->OnBannerLoaded();
        },
        [self](const std::string& message) {
            if (self) self->OnBannerError(message);
        });
    video.load(non_rewarded_video_ads);
    video.load(rewarded_video_ads);
}

void AdsManager::OnInitializationFailed(platform::VideoAdInitError error, const std::string& message) {
    Log::line(std::string("Video ads initialization failed: ") + platform::errorName(error) + " - " +
              message);
    // In this class only the interstitial rotation checks this flag, and nothing here clears it
    // again.
    adsUnavailable = true;
}

void AdsManager::showInterstitialAdsInCounter() {
    if (adsUnavailable || !isDaySkipped) return;
    try {
        const int step = currentAdCounter;
        // The counter moves on before anything is shown, so a failure callback that re-enters this
        // method gets the next step and not the same one. Three calls from 0 run the first video,
        // the display interstitial and the second video, leaving the counter at 1, 2 and 0.
        currentAdCounter = step + 1;
        if (step == 0) {
            engine().adNetworks().video().show(non_rewarded_video_ads, this);
        } else if (step == 1) {
            startSequence(ShowInterstitialAds01WhenReady());
        } else {
            currentAdCounter = 0;
            engine().adNetworks().video().show(my_non_rewarded_video_ads, this);
        }
    } catch (const std::exception& e) {
        Log::line(e.what());
    }
}

// Polls up to 20 times with 0.1 s between checks, so it gives up after about 2 seconds.
platform::Sequence AdsManager::ShowInterstitialAds01WhenReady() {
    displayAdsAttemptCounter = 0;
    for (;;) {
        if (displayAdsAttemptCounter >= DisplayAds_Max_Attempts) {
            // The display step has already set the counter to 2, so without other calls in between
            // this falls through to the second video.
            showInterstitialAdsInCounter();
            displayAdsAttemptCounter = 0;
            co_return;
        }
        if (interstitial1 && interstitial1->isLoaded()) {
            interstitial1->show();
            // An interstitial is used up by one showing, so the next is requested right away for
            // the coming round.
            RequestInterstitial01();
            displayAdsAttemptCounter = 0;
            co_return;
        }
        ++displayAdsAttemptCounter;
        co_await displayAdsWait_;
    }
}

void AdsManager::OnVideoAdLoaded(const std::string& placementId) {
    Log::line("UAL:::" + placementId);
    if (placementId == rewarded_video_ads) isRewardedVideoLoaded = true;
}

void AdsManager::OnVideoAdFailedToLoad(const std::string& placementId, platform::VideoAdLoadError /*error*/,
                                       const std::string& /*message*/) {
    Log::line("UAFL:::" + placementId);
    if (placementId == rewarded_video_ads) isRewardedVideoLoaded = false;
}

void AdsManager::OnVideoAdShowStart(const std::string& placementId) {
    platform::VideoAdNetwork& video = engine().adNetworks().video();
    if (placementId == banner_video_ads) {
        isVideoBannerVisible = true;
    } else if (placementId == non_rewarded_video_ads) {
        // While one interstitial video plays, the placement of the other video step is loaded for
        // its turn.
        video.load(my_non_rewarded_video_ads);
    } else if (placementId == my_non_rewarded_video_ads) {
        video.load(non_rewarded_video_ads);
    }
    Log::line("UASS:::" + placementId);
}

void AdsManager::OnVideoAdShowFailure(const std::string& placementId, platform::VideoAdShowError /*error*/,
                                      const std::string& /*message*/) {
    platform::VideoAdNetwork& video = engine().adNetworks().video();
    if (placementId == non_rewarded_video_ads) {
        video.load(my_non_rewarded_video_ads);
        // Passes the turn to the next step, so a failed video need not leave the player's request
        // without an ad.
        showInterstitialAdsInCounter();
    } else if (placementId == my_non_rewarded_video_ads) {
        video.load(non_rewarded_video_ads);
        showInterstitialAdsInCounter();
    }
    Log::line("UASF:::" + placementId);
}

void AdsManager::OnVideoAdShowClick(const std::string& placementId) {
    Log::line("UASC:::" + placementId);
}

void AdsManager::OnVideoAdShowComplete(const std::string& placementId, platform::VideoAdCompletion state) {
    Log::line("UASC:::" + placementId);
    if (placementId == rewarded_video_ads) {
        // Cleared before the reload, so that the load callback for the next video can set it
        // again.
        isRewardedVideoLoaded = false;
        engine().adNetworks().video().load(rewarded_video_ads);
        // The component that asked for the video decides what watching it earns; one that has gone
        // since (its scene was left) earns nothing.
        if (auto* receiver = dynamic_cast<RewardedVideoReceiver*>(myRefClass.get()))
            receiver->OnRewardedVideoFinished(state);
    }
}

void AdsManager::OnBannerLoaded() {
    Log::line("Banner loaded");
    isVideoBannerVisible = true;
}

void AdsManager::OnBannerError(const std::string& message) {
    Log::line("Banner Error: " + message);
}

void AdsManager::ShowRewardedAd(platform::Component* referClass) {
    // Only one requester is remembered; a second call before completion replaces the first.
    myRefClass = referClass;
    engine().adNetworks().video().show(rewarded_video_ads, this);
}

void AdsManager::HideAllTypeOfBannerAds() {
    // The flag is set when the banner loads or starts showing; before either, this does nothing.
    if (isVideoBannerVisible && isDaySkipped) engine().adNetworks().video().hideBanner(true);
}
