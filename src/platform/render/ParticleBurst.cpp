/*
 * Launches a burst by recording the time, the object's position and rotation and a fresh seed in
 * play(); particles() works every place out from that record. A running burst therefore stays
 * where it began when its object moves, while changes to its public settings show at once.
 */
#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace platform {

namespace {
// A small integer hash (a variant of the one in PCG); returns a float in [0, 1).
float hash01(uint32_t a, uint32_t b) {
    uint32_t x = a * 747796405u + b * 2891336453u + 12345u;
    x = ((x >> ((x >> 28u) + 4u)) ^ x) * 277803737u;
    x = (x >> 22u) ^ x;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, below 1.
    return static_cast<float>(x >> 8) * (1.f / 16777216.f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void ParticleBurst::play() {
    playing_ = true;
    startTime_ = engine().time().time();
    origin_ = object().position();
    orientation_ = object().rotation();
    // The play count gives each replay a new scatter, and the handle index separates objects.
    seed_ = object().handle().index * 2654435761u + (++plays_) * 40503u;
}

bool ParticleBurst::isPlaying() const {
    return playing_ && engine().time().time() - startTime_ < lifetime;
}

void ParticleBurst::particles(double now, std::vector<Particle>& out) const {
    if (!playing_ || lifetime <= 0) return;
    const float t = static_cast<float>(now - startTime_);
    if (t < 0 || t >= lifetime) return;
    const float u = t / lifetime;
    const float cosSpread = std::cos(glm::radians(std::clamp(spreadDegrees, 0.f, 180.f)));
    const Color c{lerp(colorStart.r, colorEnd.r, u), lerp(colorStart.g, colorEnd.g, u),
                  lerp(colorStart.b, colorEnd.b, u), lerp(colorStart.a, colorEnd.a, u)};
    const float size = lerp(sizeStart, sizeEnd, u);
    for (int i = 0; i < count; ++i) {
        // Particle i owns hash inputs 3i to 3i + 2, so its path is the same at every call.
        const uint32_t k = static_cast<uint32_t>(i) * 3u;
        // A direction in the cone around +y, uniformly over the cap's area.
        float z = lerp(1.f, cosSpread, hash01(seed_, k));
        float phi = 6.2831853f * hash01(seed_, k + 1);
        float r = std::sqrt(std::max(0.f, 1.f - z * z));
        Vec3 dir = orientation_ * Vec3(r * std::cos(phi), z, r * std::sin(phi));
        float speed = lerp(speedMin, speedMax, hash01(seed_, k + 2));
        // Gravity stays along world y however the object is turned: after 0.5 s, -9.81 gives a
        // drop of about 1.23.
        Vec3 p = origin_ + dir * (speed * t) + Vec3(0, 0.5f * gravity * t * t, 0);
        out.push_back({p, size, c});
    }
}

void ParticleBurst::onEnable() {
    RenderWorld::of(engine()).add(*this);
    if (playOnEnable) play();
}

void ParticleBurst::onDisable() {
    RenderWorld::of(engine()).remove(*this);
    playing_ = false;
}

}  // namespace platform
