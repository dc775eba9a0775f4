// The treasure chest's spill: one copy every 0.25 s with sound 33, landings at the chest's height on the
// signed-remainder rule of each seeded draw, the extra items after a 0.5 s pause, and the chest gone 2 s
// after the last one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "enemies/Chest.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 64;  // exact in binary: every wait of the spill ends on a frame boundary

struct ChestScene {
    explicit ChestScene(uint32_t seed) : engine(EngineConfig{seed}) {
        Trace::get().clear();
        Trace::get().setKeepInMemory(true);
        engine.createObject("Sounds").addComponent<SoundManager>();
        chestObject = &engine.createObject("TreasureChest");
        chestObject->setTag("Chest");
        chestObject->setPosition({2.f, 1.5f, -3.f});
        chest = &chestObject->addComponent<Chest>();
        chest->coin = &pickUpTemplate("Coin");
        chest->gem = &pickUpTemplate("Gem");
        player = &engine.createObject("Player");
        player->setTag("Player");
    }
    ~ChestScene() {
        Trace::get().setKeepInMemory(false);
        Trace::get().clear();
    }

    Object& pickUpTemplate(const std::string& tag) {
        Object& t = engine.createTemplate(tag);
        t.setTag(tag);
        t.setRotation(eulerDegrees(0, 45, 0));  // copies must come out unturned all the same
        return t;
    }

    // Scene copies with `tag`, in creation order.
    std::vector<Object*> copies(const std::string& tag) const {
        std::vector<Object*> out;
        for (Object* o : engine.roots())
            if (o->compareTag(tag)) out.push_back(o);
        return out;
    }

    std::vector<double> soundTimes(int id) const {
        std::vector<double> out;
        for (const TraceEvent& e : Trace::get().events())
            if (e.kind == "sound" && e.data.value("id", -1) == id) out.push_back(e.time);
        return out;
    }

    void run(double seconds) {
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) engine.frame(kFrame);
    }

    Engine engine;
    Object* chestObject = nullptr;
    Chest* chest = nullptr;
    Object* player = nullptr;
};

}  // namespace

TEST(Chest, SpillsOneCopyEveryQuarterSecondAndVanishesTwoSecondsAfterTheLast) {
    struct Case {
        int coins, gems;
        double spill;  // seconds from the call to the end of the spill
    };
    const Case cases[] = {
        {0, 0, 0.5},       // nothing falls: silent, gone 2.5 s after the call
        {3, 0, 1.25},
        {0, 2, 1.0},
        {10, 2, 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.gems) + " gems");
        ChestScene scene(7);
        scene.chest->coinsHold = c.coins;
        scene.chest->gemsHold = c.gems;
        scene.run(1.0);  // the spill starts well into the level
        const double t0 = scene.engine.time().time();
        scene.chest->GiveCoinsGems(scene.player);

        // Each copy appears in the call's frame or exactly 0.25 s after the one before.
        std::vector<double> appeared;
        size_t seen = 0;
        double gone = -1;
        for (int frame = 0; frame < 64 * 8; ++frame) {
            const size_t now = scene.copies("Coin").size() + scene.copies("Gem").size();
            for (; seen < now; ++seen) appeared.push_back(scene.engine.time().time() - t0);
            if (gone < 0 && !scene.chestObject->activeSelf()) gone = scene.engine.time().time() - t0;
            scene.engine.frame(kFrame);
        }
        ASSERT_EQ(appeared.size(), static_cast<size_t>(c.coins + c.gems));
        for (size_t i = 0; i < appeared.size(); ++i) EXPECT_NEAR(appeared[i], 0.25 * i, 1e-9) << "copy " << i;
        EXPECT_EQ(scene.copies("Coin").size(), static_cast<size_t>(c.coins));
        EXPECT_EQ(scene.copies("Gem").size(), static_cast<size_t>(c.gems));

        const std::vector<double> drops = scene.soundTimes(33);
        ASSERT_EQ(drops.size(), appeared.size());
        for (size_t i = 0; i < drops.size(); ++i) EXPECT_NEAR(drops[i] - t0, appeared[i], 1e-9);
        EXPECT_NEAR(gone, c.spill + 2.0, 1e-9);
    }
}

TEST(Chest, CoinsAndGemsLandAtTheChestHeightOnTheSignedRemainderOfEachDraw) {
    for (uint32_t seed : {1u, 42u, 2024u, 99991u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ChestScene scene(seed);
        scene.chest->coinsHold = 6;
        scene.chest->gemsHold = 3;
        Random replay(seed);
        scene.chest->GiveCoinsGems(scene.player);
        scene.run(6.0);  // every copy has finished its 2.5 s flight

        std::vector<Object*> items = scene.copies("Coin");
        for (Object* gem : scene.copies("Gem")) items.push_back(gem);
        ASSERT_EQ(items.size(), 9u);
        const Vec3 chestAt{2.f, 1.5f, -3.f};
        for (size_t i = 0; i < items.size(); ++i) {
            const int rx = replay.range(-1000, 1000);
            const int rz = replay.range(-1000, 1000);
            // The remainder keeps the draw's sign: a negative odd draw lands one unit the other way.
            const Vec3 expected = chestAt + Vec3(rx % 2, 0, rz % 2);
            const Vec3 landed = items[i]->position();
            EXPECT_FLOAT_EQ(landed.x, expected.x) << "item " << i << " rx " << rx;
            EXPECT_FLOAT_EQ(landed.y, chestAt.y) << "item " << i;
            EXPECT_FLOAT_EQ(landed.z, expected.z) << "item " << i << " rz " << rz;
            const Quat q = items[i]->rotation();
            EXPECT_NEAR(std::abs(q.w), 1.f, 1e-6f) << "item " << i << " came out turned";
        }
    }
}

TEST(Chest, ZeroOffsetIsTwiceAsLikelyAsEitherDirection) {
    ChestScene scene(5);
    scene.chest->coinsHold = 400;
    scene.chest->GiveCoinsGems(scene.player);
    scene.run(400 * 0.25 + 3.0);
    int counts[3] = {0, 0, 0};  // offsets -1, 0, +1 on both axes together
    for (Object* coin : scene.copies("Coin")) {
        const Vec3 offset = coin->position() - Vec3(2.f, 1.5f, -3.f);
        for (float d : {offset.x, offset.z}) {
            ASSERT_TRUE(d == -1.f || d == 0.f || d == 1.f) << d;
            ++counts[static_cast<int>(d) + 1];
        }
    }
    // 800 offsets: about 200, 400, 200.
    EXPECT_NEAR(counts[0], 200, 45);
    EXPECT_NEAR(counts[1], 400, 50);
    EXPECT_NEAR(counts[2], 200, 45);
}
