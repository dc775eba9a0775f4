// The treasure chest's spill: one copy every 0.25 s with sound 33, landings at the chest's height on the
// remainder rule of each seeded draw, the extra items after a 0.5 s pause (setting the explorer's count),
// and the chest gone 2 s after the last one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/Chest.h"
#include "actors/PlayerController.h"
#include "state/GameTags.h"
#include "support/GameTestScene.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 64;  // exact in binary: every wait of the spill ends on a frame boundary

struct ChestScene : test_support::GameTestScene {
    explicit ChestScene(uint32_t seed) : GameTestScene({.frameTime = kFrame, .engine = EngineConfig{seed}}) {
        addSoundManager("Sounds");
        chestObject = &engine.createObject("TreasureChest");
        chestObject->setTag(tags::Chest);
        chestObject->setPosition({2.f, 1.5f, -3.f});
        chest = &chestObject->addComponent<Chest>();
        chest->coin = &pickUpTemplate("Coin");
        chest->gem = &pickUpTemplate("Gem");
        // Inactive: only its remaining-item count matters here.
        player = &engine.createObject("Player", nullptr, false);
        player->setTag(tags::Player);
        explorer = &player->addComponent<PlayerController>();
        for (const char* tag : {"Key", "Mask", "Scroll"})
            chest->mExtraIteams.emplace_back(&pickUpTemplate(tag));
    }

    Object& pickUpTemplate(const std::string& tag) {
        Object& t = engine.createTemplate(tag);
        t.setTag(tags::named(engine, tag));
        t.setRotation(eulerDegrees(0, 45, 0));  // copies must come out unturned all the same
        return t;
    }

    // Scene copies with `tag`, in creation order.
    std::vector<Object*> copies(const std::string& tag) {
        std::vector<Object*> out;
        for (Object* o : engine.roots())
            if (o->compareTag(tags::named(engine, tag))) out.push_back(o);
        return out;
    }

    Object* chestObject = nullptr;
    Chest* chest = nullptr;
    Object* player = nullptr;
    PlayerController* explorer = nullptr;
};

const char* const kItemTags[] = {"Coin", "Gem", "Key", "Mask", "Scroll"};

}  // namespace

TEST(Chest, SpillsOneCopyEveryQuarterSecondAndVanishesTwoSecondsAfterTheLast) {
    struct Case {
        int coins, gems;
        bool extras;   // the chest's three items (key, mask, scroll)
        double spill;  // seconds from the call to the end of the spill
    };
    const Case cases[] = {
        {0, 0, false, 0.5},  // nothing falls: silent, gone 2.5 s after the call
        {3, 0, false, 1.25}, {0, 2, false, 1.0}, {0, 0, true, 1.25}, {10, 2, true, 4.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.gems) + " gems" +
                     (c.extras ? ", items" : ""));
        ChestScene scene(7);
        scene.chest->coinsHold = c.coins;
        scene.chest->gemsHold = c.gems;
        scene.chest->isExtraItemsExist = c.extras;
        scene.explorer->mExtraItemsCount = 7;  // an enemy's drop left some to find
        scene.seconds(1.0);                    // the spill starts well into the level
        const double t0 = scene.now();
        scene.chest->GiveCoinsGems(scene.player);

        // Each copy appears in the call's frame or 0.25 s after the one before; the items wait 0.5 s more.
        const int spilled = c.coins + c.gems;
        std::vector<double> expected;
        for (int i = 0; i < spilled; ++i) expected.push_back(0.25 * i);
        for (int i = 0; c.extras && i < 3; ++i) expected.push_back(0.25 * spilled + 0.5 + 0.25 * i);

        std::vector<double> appeared;
        size_t seen = 0;
        double gone = -1, counted = -1;
        for (int frame = 0; frame < 64 * 8; ++frame) {
            const double t = scene.now() - t0;
            size_t now = 0;
            for (const char* tag : kItemTags) now += scene.copies(tag).size();
            for (; seen < now; ++seen) appeared.push_back(t);
            if (gone < 0 && !scene.chestObject->activeSelf()) gone = t;
            if (counted < 0 && scene.explorer->mExtraItemsCount != 7) counted = t;
            scene.engine.frame(kFrame);
        }
        ASSERT_EQ(appeared.size(), expected.size());
        for (size_t i = 0; i < appeared.size(); ++i)
            EXPECT_NEAR(appeared[i], expected[i], 1e-9) << "copy " << i;
        EXPECT_EQ(scene.copies("Coin").size(), static_cast<size_t>(c.coins));
        EXPECT_EQ(scene.copies("Gem").size(), static_cast<size_t>(c.gems));
        for (const char* tag : {"Key", "Mask", "Scroll"})
            EXPECT_EQ(scene.copies(tag).size(), c.extras ? 1u : 0u);

        const std::vector<double> drops = scene.soundTimes(33);
        ASSERT_EQ(drops.size(), appeared.size());
        for (size_t i = 0; i < drops.size(); ++i) EXPECT_NEAR(drops[i] - t0, appeared[i], 1e-9);
        EXPECT_NEAR(gone, c.spill + 2.0, 1e-9);

        // The items replace the explorer's count as they start to fly, not before.
        if (c.extras) {
            EXPECT_EQ(scene.explorer->mExtraItemsCount, 3);
            EXPECT_NEAR(counted, expected[static_cast<size_t>(spilled)], 1e-9);
        } else {
            EXPECT_EQ(scene.explorer->mExtraItemsCount, 7);
        }
    }
}

TEST(Chest, CoinsAndGemsLandAtTheChestHeightOnTheSignedRemainderOfEachDraw) {
    for (uint32_t seed : {1u, 42u, 2024u, 99991u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ChestScene scene(seed);
        scene.chest->coinsHold = 6;
        scene.chest->gemsHold = 3;
        scene.chest->isExtraItemsExist = true;
        Random replay(seed);
        scene.chest->GiveCoinsGems(scene.player);
        scene.seconds(6.0);  // every copy has finished its 2.5 s flight

        std::vector<Object*> items;
        for (const char* tag : kItemTags)
            for (Object* o : scene.copies(tag)) items.push_back(o);
        ASSERT_EQ(items.size(), 12u);
        const Vec3 chestAt{2.f, 1.5f, -3.f};
        for (size_t i = 0; i < items.size(); ++i) {
            // Coins and gems draw from [-1000, 1000), the items from [1, 1000); the remainder keeps the
            // draw's sign, so a negative odd draw lands one unit the other way.
            const bool item = i >= 9;
            const int rx = item ? replay.range(1, 1000) : replay.range(-1000, 1000);
            const int rz = item ? replay.range(1, 1000) : replay.range(-1000, 1000);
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
    scene.seconds(400 * 0.25 + 3.0);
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
