// Shared templates: built once per engine and kept across scene loads; a drop that its flight left in
// the air sinks to the floor once the flight is over, one on the floor stays; effects remove themselves.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tweens.h"
#include "scenes/SharedTemplates.h"
#include "state/GameTags.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60;

void run(Engine& e, double seconds) {
    // Adds up frame times until the span is covered. Rounding in the sum can add one frame, so the
    // checks below stay well away from exact frame counts.
    for (double t = 0; t < seconds; t += kFrame) e.frame(kFrame);
}

TEST(SharedTemplates, AreBuiltOnceAndOutliveSceneLoads) {
    Log::setQuiet(true);
    Engine e;
    // An empty scene: it gives the engine something to load and builds no templates of its own.
    e.scenes().registerScene("A", [](SceneBuild&) {});
    Object* coin = &SharedTemplates::coin(e);
    EXPECT_TRUE(coin->isTemplate());
    EXPECT_TRUE(coin->compareTag(tags::Coin));
    // Addresses are compared, so a second, equal template would fail here.
    EXPECT_EQ(&SharedTemplates::coin(e), coin);
    Object* key = SharedTemplates::treasure(e, tags::Key);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(SharedTemplates::treasure(e, platform::Tag("Crown")), nullptr);
    e.scenes().loadScene("A");
    // The load is requested above; a frame has to pass before the pointers are compared again.
    e.frame(kFrame);
    EXPECT_EQ(&SharedTemplates::coin(e), coin);
    EXPECT_EQ(SharedTemplates::treasure(e, tags::Key), key);
    EXPECT_TRUE(SharedTemplates::magicBall(e).compareTag(tags::MagicBall));
}

struct DropCase {
    const char* tag;
    float flightHeight;  // 0: placed on the floor
};

class Drop : public testing::TestWithParam<DropCase> {};

TEST_P(Drop, EndsOnTheFloorAfterItsFlight) {
    const DropCase& c = GetParam();
    Engine e;
    e.physics().setGround(true, 0.f);
    // Tags other than "Coin" and "Gem" go to treasure(), which returns null for a tag it has no
    // template for. The result is dereferenced, so a new row must name a known treasure.
    Object& original = std::string(c.tag) == "Coin"  ? SharedTemplates::coin(e)
                       : std::string(c.tag) == "Gem" ? SharedTemplates::gem(e)
                                                     : *SharedTemplates::treasure(e, tags::named(e, c.tag));
    Object& copy = e.instantiate(original, Vec3(2, 0, 3), identityRotation());
    if (c.flightHeight > 0) {
        TweenArgs args;
        // The target differs in x as well as in height, so a landing at x = 3 shows that the
        // flight took place.
        args.value = PartialVec3::of(Vec3(3, c.flightHeight, 3));
        args.duration = 2.5f;
        e.tweens().moveTo(copy, std::move(args));
    }
    // Half a second before the 2.5 s flight ends; a steady rise to 3 would have reached 2.4 by
    // now.
    run(e, 2.0);
    if (c.flightHeight > 0) {
        EXPECT_GT(copy.position().y, 2.f) << "still in flight";
    }
    // Completes the flight and leaves about two seconds for the sinking.
    run(e, 2.5);
    EXPECT_EQ(copy.position(), c.flightHeight > 0 ? Vec3(3, 0, 3) : Vec3(2, 0, 3));
}

INSTANTIATE_TEST_SUITE_P(PickUps, Drop,
                         testing::Values(DropCase{"Coin", 3}, DropCase{"Gem", 3}, DropCase{"Mask", 3},
                                         DropCase{"Coin", 0}, DropCase{"Scroll", 0}));

TEST(SharedTemplates, EffectsRemoveThemselves) {
    Engine e;
    for (Effect which : {Effect::EnemyVanish, Effect::CoffinBreak, Effect::MerchantVanish}) {
        Object& fx = e.instantiate(SharedTemplates::effect(e, which), Vec3(0), identityRotation());
        // The weak reference turns false once the object is gone; fx itself must not be touched
        // after that.
        ObjectRef ref(fx);
        run(e, 1.0);
        EXPECT_TRUE(ref) << static_cast<int>(which);
        run(e, 1.0);
        EXPECT_FALSE(ref) << static_cast<int>(which);
    }
}

}  // namespace
