// A burst is a function of the game clock: it lives its lifetime, repeats exactly, and stands still
// while the clock does.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/ParticleBurst.h"

using namespace platform;

namespace {

TEST(ParticleBurst, ParticlesLiveTheirLifetimeAndFreezeWithTheClock) {
    Engine engine;
    Object& o = engine.createObject("Blood");
    auto& burst = o.addComponent<ParticleBurst>();  // plays on enable
    burst.count = 8;
    burst.lifetime = 0.5f;
    std::vector<ParticleBurst::Particle> a, b;

    engine.frame(0.2);
    burst.particles(engine.time().time(), a);
    ASSERT_EQ(a.size(), 8u);
    burst.particles(engine.time().time(), b);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);

    engine.time().setTimeScale(0);
    engine.frame(1.0);
    b.clear();
    burst.particles(engine.time().time(), b);
    ASSERT_EQ(b.size(), 8u);
    EXPECT_EQ(a[0].position, b[0].position);

    engine.time().setTimeScale(1);
    engine.frame(0.4);
    b.clear();
    burst.particles(engine.time().time(), b);
    EXPECT_TRUE(b.empty());
    EXPECT_FALSE(burst.isPlaying());
}

}  // namespace
