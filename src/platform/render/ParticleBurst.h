// A simple burst of particles (blood, dust, sparks, the glow of a pick-up): `count` particles leave the
// object's position at play time within a cone around its up axis, fly under gravity and fade. Each
// particle is a pure function of the burst's seed and the game clock, so nothing ticks and a paused
// clock freezes the burst. Its own hash supplies the scatter, leaving the game's random numbers alone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderWorld.h"

namespace platform {

class ParticleBurst : public ComponentOf<ParticleBurst> {
  public:
    int count = 16;
    float lifetime = 0.6f;  // seconds of game time
    float speedMin = 1.f;
    float speedMax = 3.f;
    float spreadDegrees = 180.f;  // half-angle of the cone around the object's up axis; 180 is a sphere
    float sizeStart = 0.12f;      // world units
    float sizeEnd = 0.02f;
    Color colorStart{1, 1, 1, 1};
    Color colorEnd{1, 1, 1, 0};
    float gravity = -9.81f;  // along world y
    bool glow = false;       // drawn additively (sparks, magic), otherwise blended
    bool playOnEnable = true;

    // Starts a burst now at the object's position and orientation; a running one starts over.
    void play();
    void stop() { playing_ = false; }
    bool isPlaying() const;

    struct Particle {
        Vec3 position;
        float size;
        Color color;
    };
    // The particles alive at game time `now`, appended to `out`.
    void particles(double now, std::vector<Particle>& out) const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class RenderWorld;
    RenderWorld::Slot renderSlot_;
    bool playing_ = false;
    double startTime_ = 0;
    Vec3 origin_{0};
    Quat orientation_ = identityRotation();
    uint32_t seed_ = 0;
    uint32_t plays_ = 0;
};

}  // namespace platform
