#include "store/FortuneWheelManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdsManager.h"
#include "audio/SoundIds.h"
#include "audio/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/GameConstants.h"
#include "state/GameEvents.h"
#include "state/Purse.h"
#include "state/SavedProgress.h"
#include "store/CurrencyDisplay.h"

namespace {

constexpr int kAwardGems = 5;
constexpr int kAwardCoins = 500;
constexpr float kTotalsCatchUpAfter = 0.5f;

// Button images: white (255 saturates every channel), half transparent while the spin is unavailable.
constexpr platform::Color kEnabledTint{255.f, 255.f, 255.f, 1.f};
constexpr platform::Color kDisabledTint{255.f, 255.f, 255.f, 0.5f};

void setButton(const platform::Ref<platform::Button>& ref, bool enabled) {
    platform::Button* button = ref.get();
    if (!button) return;
    button->interactable = enabled;
    if (auto* image = button->object().getComponent<platform::Image>())
        image->color = enabled ? kEnabledTint : kDisabledTint;
}

// Zero speed at both ends of the spin.
float smootherstep(float t) {
    return t * t * t * (t * (6.f * t - 15.f) + 10.f);
}

}  // namespace

FortuneWheelManager::FortuneWheelManager() {
    setTicks(platform::tick::kUpdate);
}

void FortuneWheelManager::visitRefs(platform::RefVisitor& visitor) {
    visitor(TurnButton1);
    visitor(TurnButton2);
    visitor(Circle);
    visitor(coinsInHandTxt);
    visitor(gemsInHandTxt);
}

// The panel's own counters show plain digits, unlike the grouped tagged totals.
void FortuneWheelManager::showTotals() {
    if (platform::Text* coins = coinsInHandTxt.get())
        coins->text = std::to_string(GameConstants::currentCoinsInHand);
    if (platform::Text* gems = gemsInHandTxt.get())
        gems->text = std::to_string(GameConstants::currentGemInHand);
}

// Each time the panel is shown, not only the first: the totals may have changed while it was hidden.
void FortuneWheelManager::onEnable() {
    showTotals();
}

void FortuneWheelManager::TurnWheel() {
    if (GameConstants::currentCoinsInHand < TurnCost) return;
    playSound(SoundEffect::WheelSpinning);
    // The spend is saved with the payment: the panel can be closed, or the scene left, at any moment of
    // the spin, and a sequence of the panel's would end with it.
    Purse::add(GameConstants::currentCoinsInHand, -static_cast<long long>(TurnCost));
    SavedProgress::store({{SavedProgress::CoinsInHand, GameConstants::currentCoinsInHand},
                          {SavedProgress::GemsInHand, GameConstants::currentGemInHand}});
    showTotals();
    _currentLerpRotationTime = 0;
    _sectorsAngles = kSectorAngles;
    const int sector = engine().random().range(0, static_cast<int>(_sectorsAngles.size()));
    const float angle = _sectorsAngles[static_cast<size_t>(sector)];
    _isStarted = true;
    _finalAngle = -(angle + kFullTurnsDegrees);
    engine().trace().record(GameEvents::kGame, [&] {
        return nlohmann::json{
            {"event", GameEvents::kTurnWheel.name}, {"sector", angle}, {"finalAngle", _finalAngle}};
    });
    startSequence(UpdateCoinsAmount());
}

void FortuneWheelManager::update() {
    const bool available = !_isStarted && GameConstants::currentCoinsInHand >= TurnCost;
    setButton(TurnButton1, available);
    setButton(TurnButton2, available);
    if (!_isStarted) return;

    _currentLerpRotationTime += platform::gameTime().frameSeconds();
    if (_currentLerpRotationTime > kSpinSeconds) {
        _currentLerpRotationTime = kSpinSeconds;
        _isStarted = false;
        // The remainder keeps the sign: the next spin starts from -315 .. -0, the same position.
        _startAngle = std::fmod(_finalAngle, 360.f);
        GiveAwardByAngle();
    }
    const float t = _currentLerpRotationTime / kSpinSeconds;
    const float eased = std::clamp(smootherstep(t), 0.f, 1.f);
    const float angle = _startAngle + (_finalAngle - _startAngle) * eased;
    if (platform::Object* circle = Circle.get())
        circle->setLocalRotation(platform::eulerDegrees(0, 0, angle));
}

void FortuneWheelManager::GiveAwardByAngle() {
    const int key = static_cast<int>(_startAngle);
    engine().trace().record(GameEvents::kGame, [&] {
        return nlohmann::json{{"event", GameEvents::kGiveAwardByAngle.name}, {"key", key}};
    });
    switch (key) {
        case -45:
        case -135:
        case -180:
        case -270:
            if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardedAd(this);
            break;
        case -90:
            // Saved at once, as every other change of a saved total is: quitting right after a win keeps it.
            SavedProgress::change(GameConstants::currentGemInHand,
                                  Purse::plus(GameConstants::currentGemInHand, kAwardGems),
                                  SavedProgress::GemsInHand);
            if (platform::Text* gems = gemsInHandTxt.get())
                gems->text = std::to_string(GameConstants::currentGemInHand);
            playSound(SoundEffect::WheelSuccess2);
            break;
        case -225:
            playSound(SoundEffect::WheelFailed2);
            break;
        case -315:
            SavedProgress::change(GameConstants::currentCoinsInHand,
                                  Purse::plus(GameConstants::currentCoinsInHand, kAwardCoins),
                                  SavedProgress::CoinsInHand);
            if (platform::Text* coins = coinsInHandTxt.get())
                coins->text = std::to_string(GameConstants::currentCoinsInHand);
            playSound(SoundEffect::WheelSuccess1);
            break;
        case 0:
            playSound(SoundEffect::WheelFailed1);
            break;
        default:
            break;
    }
}

platform::Sequence FortuneWheelManager::UpdateCoinsAmount() {
    float elapsed = 0;
    do {
        elapsed += platform::gameTime().frameSeconds();
        co_await platform::endOfFrame();
    } while (elapsed < kTotalsCatchUpAfter);
    showTotals();
    UpdateCoinsAndGemsText();
}

void FortuneWheelManager::UpdateCoinsAndGemsText() {
    CurrencyDisplay::UpdateCoinsAndGemsText(CurrencyDisplay::Pulse::On);
}

void FortuneWheelManager::OnRewardedVideoFinished(platform::VideoAdCompletion pState) {
    // A skipped video, or one whose end the network cannot tell, earns nothing.
    if (pState != platform::VideoAdCompletion::Completed) return;
    SavedProgress::change(GameConstants::currentCoinsInHand,
                          Purse::plus(GameConstants::currentCoinsInHand, TurnCost),
                          SavedProgress::CoinsInHand);
    engine().trace().record(GameEvents::kGame, [&] {
        return nlohmann::json{{"event", GameEvents::kWheelVideoReward.name}, {"coins", TurnCost}};
    });
    playSound(SoundEffect::WheelSuccess1);
    showTotals();
}
