// What a player sees when blows land. On an enemy (EnemyHitFeedback): the struck body flashes for a
// moment, a spray of sparks leaves it, and a small health bar over its head shows once it is hurt
// (hidden at full health and once it is dead). On the main camera (HurtGlow): the screen's edges glow
// red when the explorer is hurt, and pulse faintly while its health is low. Both only watch the game's
// figures and change nothing the game reads.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ModelRenderer.h"

class EnemyAI;
namespace platform {
class ParticleBurst;
}

class EnemyHitFeedback : public platform::ComponentOf<EnemyHitFeedback> {
  public:
    static constexpr float kFlashSeconds = 0.12f;
    static constexpr float kBarWidth = 0.8f;

    EnemyHitFeedback() { setTicks(platform::tick::kLateUpdate); }

    // Gives `enemy` (with its EnemyAI and model built) the feedback: the bar drawn by the enemy's own
    // object at `barHeight` over its feet, the sparks at its part named `sparksAt`.
    static EnemyHitFeedback& attach(platform::Object& enemy, float barHeight, platform::Object& sparksAt);

    // The share of health shown by the bar (1 until hurt), whether the bar shows, the flash now (0..1).
    float healthShare() const { return share_; }
    bool barShown() const { return barShown_; }
    float flash() const { return flash_; }

    void start() override;
    void lateUpdate() override;

  private:
    void find();

    platform::Ref<EnemyAI> ai_;
    std::vector<platform::Ref<platform::ModelRenderer>> body_;
    platform::Ref<platform::ModelRenderer> barBack_, barFill_;
    platform::Ref<platform::ParticleBurst> sparks_;
    bool found_ = false;
    int full_ = 0, last_ = 0;
    double struckAt_ = -1;
    float share_ = 1, flash_ = 0;
    bool barShown_ = false;
};

// On the explorer: a spray of glints rises where it stands as each coin or gem of the level is taken.
class PickUpPop : public platform::ComponentOf<PickUpPop> {
  public:
    PickUpPop() { setTicks(platform::tick::kLateUpdate); }
    // Gives the explorer its two sprays (gold for coins, green for gems) and the watcher.
    static PickUpPop& attach(platform::Object& explorer);

    void start() override;
    void lateUpdate() override;

  private:
    platform::Ref<platform::ParticleBurst> coins_, gems_;
    int coinsSeen_ = 0, gemsSeen_ = 0;
    bool started_ = false;
};

class HurtGlow : public platform::ComponentOf<HurtGlow> {
  public:
    static constexpr float kFadeSeconds = 0.6f;
    // Below this share of its health at the start of the level the explorer's edges pulse.
    static constexpr float kLowShare = 0.3f;

    HurtGlow() { setTicks(platform::tick::kLateUpdate); }

    // The glow now (0..1), as the camera shows it.
    float glow() const { return glow_; }

    void lateUpdate() override;

  private:
    int last_ = -1, full_ = 0;
    double hurtAt_ = -1;
    float glow_ = 0;
};
