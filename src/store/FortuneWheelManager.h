// The fortune wheel on its panel: a spin costs TurnCost coins and turns the wheel five times plus a
// random sector of eight over 4 s, easing in and out; the sector under the pointer pays 500 coins, 5 gems,
// a rewarded video (which grants one spin's price when watched to the end) or nothing.
#pragma once

#include <array>

#include "ads/RewardedVideoReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class FortuneWheelManager : public platform::ComponentOf<FortuneWheelManager>, public RewardedVideoReceiver {
  public:
    // The sectors' stop angles in degrees: a spin that draws angle a ends at -(a + 1800), and the
    // artwork puts that sector's outcome under the pointer at a rotation of -a.
    static constexpr std::array<float, 8> kSectorAngles{45, 90, 135, 180, 225, 270, 315, 360};
    static constexpr float kSpinSeconds = 4.f;
    static constexpr float kFullTurnsDegrees = 1800.f;  // five full turns before the sector

    // Fields in declared order; the scene sets the buttons, the wheel graphic and the two counters.
    bool _isStarted = false;
    std::array<float, 8> _sectorsAngles = kSectorAngles;
    float _finalAngle = 0;
    float _startAngle = 0;
    float _currentLerpRotationTime = 0;
    platform::Ref<platform::Button> TurnButton1;
    platform::Ref<platform::Button> TurnButton2;
    platform::ObjectRef Circle;
    int TurnCost = 100;
    platform::Ref<platform::Text> coinsInHandTxt;
    platform::Ref<platform::Text> gemsInHandTxt;

    FortuneWheelManager();

    // The spin buttons' operation: pays and starts a spin; does nothing with too few coins.
    void TurnWheel();
    // Every shown total tagged "CoinsInHand" or "GemsInHand", grouped, with the pulse.
    void UpdateCoinsAndGemsText();
    // Half a second into a spin: the counters and the tagged totals catch up with the payment (which
    // was saved when it was made).
    platform::Sequence UpdateCoinsAmount();

    // A rewarded video this wheel asked for has ended: watched to the end, it grants one spin's price.
    void OnRewardedVideoFinished(platform::VideoAdCompletion pState) override;

    void onEnable() override;
    void update() override;
    void visitRefs(platform::RefVisitor& visitor) override;

  private:
    void GiveAwardByAngle();
    void showTotals();
};
