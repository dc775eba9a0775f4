// What a component that asks for a rewarded video is told when the video ends: how it ended (watched to
// the end, skipped, or unknown), so that it can decide on its own whether the player earned a reward.
#pragma once

#include "platform/ads/VideoAdNetwork.h"

class RewardedVideoReceiver {
  public:
    virtual ~RewardedVideoReceiver() = default;

    // Called once per shown rewarded video, after the ads manager has asked for the next one.
    virtual void OnRewardedVideoFinished(platform::VideoAdCompletion pState) = 0;
};
