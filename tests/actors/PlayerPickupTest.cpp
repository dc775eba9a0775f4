// Everything the explorer touches: the order of the contact rules as a table, the amounts pick-ups
// carry in their names, the vanishing witch, and the two ways a level is won, each reported once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlayerTestScene.h"
#include "actors/PickUpAmount.h"
#include "actors/StoneCoffin.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/GameTags.h"
#include "state/Purse.h"

using namespace player_test;

namespace {

// What a contact did, read from the scene afterwards.
enum class Effect { Nothing, Store, Strike, Coffin, Ball, Vanish, Coin };

// Turns an effect into a word, so that a failed row reads as "coin" against "nothing" instead of
// two enum numbers.
const char* effectName(Effect e) {
    switch (e) {
        case Effect::Nothing:
            return "nothing";
        case Effect::Store:
            return "store";
        case Effect::Strike:
            return "strike";
        case Effect::Coffin:
            return "coffin";
        case Effect::Ball:
            return "ball";
        case Effect::Vanish:
            return "vanish";
        case Effect::Coin:
            return "coin";
    }
    // The switch covers each enumerator, so this is reached only by a value outside the enum. It
    // also gives the function a result on that path.
    return "?";
}

}  // namespace

TEST(PlayerContacts, TheFirstMatchingRuleApplies) {
    struct Case {
        const char* name;
        std::string tag, objectName;
        // The rows fill these by position, in this order: combo, merchant open, witch dead,
        // explorer dead. A new flag has to be added to each row in the same place.
        bool combo = false, merchantOpen = false, deadWitch = false, deadPlayer = false;
        Effect effect;
    };
    const Case cases[] = {
        {"merchant", "Merchant", "Merchant", false, false, false, false, Effect::Store},
        {"merchant already open", "Merchant", "Merchant", false, true, false, false, Effect::Nothing},
        {"merchant during a combo", "Merchant", "Merchant", true, false, false, false, Effect::Store},
        {"enemy in a combo", "Enemy", "Mook", true, false, false, false, Effect::Strike},
        {"enemy outside a combo", "Enemy", "Mook", false, false, false, false, Effect::Nothing},
        {"witch in a combo is struck", "Enemy", "Hag", true, false, false, false, Effect::Strike},
        {"witch outside a combo vanishes", "Enemy", "Hag", false, false, false, false, Effect::Vanish},
        {"dead witch", "Enemy", "Hag", false, false, true, false, Effect::Nothing},
        {"a witch by another name", "Enemy", "Hag-2", false, false, false, false, Effect::Nothing},
        {"coffin", "Coffin", "Coffin", false, false, false, false, Effect::Coffin},
        {"coffin in a combo", "Coffin", "Coffin", true, false, false, false, Effect::Coffin},
        {"magic ball", "MagicBall", "MagicBall", false, false, false, false, Effect::Ball},
        {"coin", "Coin", "Coin", false, false, false, false, Effect::Coin},
        {"untagged", "Untagged", "Rock", false, false, false, false, Effect::Nothing},
        {"a tag no rule names", "Wall", "Wall", true, false, false, false, Effect::Nothing},
        {"coin for a dead explorer", "Coin", "Coin", false, false, false, true, Effect::Nothing},
        {"ball for a dead explorer", "MagicBall", "MagicBall", false, false, false, true, Effect::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene scene;
        Explorer e = scene.explorer();
        scene.frames(1);
        // The flag is set directly instead of pressing attack, so the contact rules see a combo
        // while no strike sound gets into the trace. The rows that expect nothing require silence.
        e.player->isComboAttack = c.combo;
        e.player->isMerchantAppear = c.merchantOpen;
        if (c.deadPlayer) e.player->isDeath = true;
        // Read before the contact, because the magic ball is recognised by a loss of exactly 20
        // from this value.
        const int health = e.player->mPlayerHealth;

        Object* touched = nullptr;
        if (c.tag == "Enemy") {
            touched = &scene.enemy(c.objectName, 100, {0, 0, 0});
            touched->getComponent<EnemyAI>()->isDied = c.deadWitch;
        } else if (c.tag == "Coffin") {
            // Created inactive, so that its colliders, clip and StoneCoffin are in place before
            // the coffin comes to life with setActive. Both colliders start enabled, and opening
            // the coffin has to switch off both.
            Object& coffin = scene.engine.createObject("Coffin", nullptr, false);
            coffin.setTag(tags::Coffin);
            coffin.addComponent<BoxCollider>(Vec3(1, 2, 1), false);
            coffin.addComponent<SphereCollider>(1.f, true);
            coffin.addComponent<AnimationPlayer>().addClip(
                AnimationClip("Take 001", 2.f, WrapMode::ClampForever));
            coffin.addComponent<StoneCoffin>();
            coffin.setActive(true);
            touched = &coffin;
        } else {
            touched = &scene.thing(c.tag, c.objectName);
        }
        // The reference turns false once the object is destroyed. The raw pointer would dangle
        // then, so the checks below go through the reference.
        ObjectRef ref(touched);
        PlayerScene::clearTrace();
        scene.frames(2);

        Effect seen = Effect::Nothing;
        // Counts how many effects were recognised. Later checks overwrite seen, so without this
        // count a contact that set off two rules could pass as one.
        int kinds = 0;
        if (PlayerScene::count("ShowStoreDialog") > 0) seen = Effect::Store, ++kinds;
        // A struck enemy is told by lost health alone, whatever the amount. Testing ref first
        // keeps a destroyed enemy from being dereferenced.
        if (c.tag == "Enemy" && ref && ref->getComponent<EnemyAI>()->enemyHealth < 100)
            seen = Effect::Strike, ++kinds;
        if (c.tag == "Coffin" && !ref->getComponent<BoxCollider>()->enabled() &&
            !ref->getComponent<SphereCollider>()->enabled() &&
            ref->getComponent<AnimationPlayer>()->isPlaying("Take 001"))
            seen = Effect::Coffin, ++kinds;
        if (c.tag == "MagicBall" && !ref && e.player->mPlayerHealth == health - 20)
            seen = Effect::Ball, ++kinds;
        // Vanishing differs from being picked up: the witch still exists but is inactive, whereas
        // coins and balls are destroyed.
        if (c.tag == "Enemy" && ref && !ref->activeSelf()) seen = Effect::Vanish, ++kinds;
        // One coin is worth 100, and the level's count starts at 0 after the first frame, so
        // exactly 100 together with a missing object means the coin was taken once.
        if (GameConstants::collectCoinsInLevel == 100 && !ref) seen = Effect::Coin, ++kinds;
        EXPECT_LE(kinds, 1);
        EXPECT_STREQ(effectName(seen), effectName(c.effect));
        if (c.effect == Effect::Store) {
            EXPECT_TRUE(e.player->isMerchantAppear);
        }
        if (c.effect == Effect::Coin) {
            EXPECT_EQ(PlayerScene::sounds(), std::vector<int>{20});
        }
        if (c.effect == Effect::Nothing && c.tag != "Enemy") {
            EXPECT_TRUE(ref);
        }
        // A contact without a rule must also leave no sound and no pickup entry, so a rule that
        // changes nothing but still makes a noise fails here.
        if (c.effect == Effect::Nothing) {
            EXPECT_TRUE(PlayerScene::sounds().empty());
            EXPECT_EQ(PlayerScene::count("pickup"), 0);
        }
    }
}

TEST(PlayerContacts, PickUpAmountsComeFromTheirNames) {
    struct Case {
        const char* tag;
        const char* name;
        int level;
        // Sets the explorer's state just before the contact, after the start has filled health and
        // fuel to their maximum.
        std::function<void(PlayerController&)> before;
        std::function<int(PlayerController&)> read;
        int expected;
        int sound;
    };
    auto health = [](PlayerController& p) { return p.mPlayerHealth; };
    auto fuel = [](PlayerController& p) { return p.mPlayerTorchFuel; };
    auto visibility = [](PlayerController& p) { return p.mVisibilityCounter; };
    // Potion and torch numbers are percentages of the level's maximum, 100 at level 0 and 120 at
    // level 1. The result is capped there: 70 + 50 stops at 100, and 110 + 30 at 120. Fractions
    // are dropped, so 33 percent of 120 is 39 and 10 becomes 49. A name without a number fills up
    // completely. The doll's number is taken as it stands, 60 if there is none, with no cap at
    // 999.
    const Case cases[] = {
        {"Potion", "Potion-050", 0, [](PlayerController& p) { p.mPlayerHealth = 70; }, health, 100, 24},
        {"Potion", "Potion-050", 0, [](PlayerController& p) { p.mPlayerHealth = 20; }, health, 70, 24},
        {"Potion", "Potion", 0, [](PlayerController& p) { p.mPlayerHealth = 20; }, health, 100, 24},
        {"Potion", "Potion-999", 0, [](PlayerController& p) { p.mPlayerHealth = 20; }, health, 100, 24},
        {"Potion", "Potion-000", 0, [](PlayerController& p) { p.mPlayerHealth = 20; }, health, 20, 24},
        {"Potion", "Potion-033", 1, [](PlayerController& p) { p.mPlayerHealth = 10; }, health, 49,
         24},  // 33*120/100
        {"TorchPickUp", "TorchPickUp-025", 1, [](PlayerController& p) { p.mPlayerTorchFuel = 40; }, fuel, 70,
         24},
        {"TorchPickUp", "TorchPickUp-025", 1, [](PlayerController& p) { p.mPlayerTorchFuel = 110; }, fuel,
         120, 24},
        {"TorchPickUp", "TorchPickUp", 1, [](PlayerController& p) { p.mPlayerTorchFuel = 40; }, fuel, 120,
         24},
        {"BerserkerDoll", "BerserkerDoll-015", 0, [](PlayerController&) {}, visibility, 15, 23},
        {"BerserkerDoll", "BerserkerDoll", 0, [](PlayerController&) {}, visibility, 60, 23},
        {"BerserkerDoll", "BerserkerDoll-999", 0, [](PlayerController&) {}, visibility, 999, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene scene;
        // The level has to be set before the explorer starts, since the maximum of health and fuel
        // is taken from it then.
        GameConstants::currentLevel = c.level;
        Explorer e = scene.explorer();
        scene.frames(1);
        scene.frames(1);  // the interface hooks up the explorer
        c.before(*e.player);
        // Dimmed first, so that the 3.8 checked below can come only from the torch pick-up. It is
        // the same whether the fuel ends at 70 or at 120.
        e.light->intensity = 1.f;
        ObjectRef item(&scene.thing(c.tag, c.name));
        PlayerScene::clearTrace();
        scene.frames(1);
        EXPECT_FALSE(item);
        EXPECT_EQ(c.read(*e.player), c.expected);
        EXPECT_EQ(PlayerScene::sounds(), std::vector<int>{c.sound});
        EXPECT_EQ(PlayerScene::voices(), std::vector<int>{3});
        if (std::string(c.tag) == "TorchPickUp") {
            EXPECT_FLOAT_EQ(e.light->intensity, 3.8f);
        }
        if (std::string(c.tag) == "BerserkerDoll") {
            EXPECT_TRUE(GameConstants::isPlayerUseInvisiblePower);
            // The bar's maximum is the amount picked up, so a fresh doll shows a full bar whether
            // it gives 15 or 999.
            EXPECT_FLOAT_EQ(scene.visibilityBar->maxValue(), static_cast<float>(c.expected));
            EXPECT_TRUE(scene.hud->mPlayerVisibilityCounter->activeSelf());
        }
    }
}

// The amount is the last three characters of a name with a dash; anything else there is unreadable.
TEST(PlayerContacts, TheAmountInAPickUpsName) {
    using Kind = PickUpAmount::Kind;
    // The kind is checked along with the value because the value alone is ambiguous: "Potion",
    // "Potion-000" and "Potion-big" each give 0, yet they mean a full refill, nothing, and a
    // pick-up that breaks off.
    struct Case {
        const char* name;
        Kind kind;
        int value;
    };
    const Case cases[] = {
        {"Potion", Kind::None, 0},
        {"", Kind::None, 0},
        {"Potion-050", Kind::Written, 50},
        {"Potion-000", Kind::Written, 0},
        {"BerserkerDoll-999", Kind::Written, 999},
        {"TorchPickUp-1500", Kind::Written, 500},  // only the last three count
        {"Potion-big", Kind::Unreadable, 0},
        {"Potion-5", Kind::Unreadable, 0},  // "n-5"
        {"Potion-07a", Kind::Unreadable, 0},
        {"-1", Kind::Unreadable, 0},          // too short
        {"Old-Potion", Kind::Unreadable, 0},  // the dash alone asks for an amount
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PickUpAmount amount = PickUpAmount::of(c.name);
        EXPECT_EQ(amount.kind, c.kind);
        EXPECT_EQ(amount.value, c.value);
    }
}

TEST(PlayerContacts, ANameWhoseAmountIsNoNumberStopsThePickUpAfterItsSound) {
    PlayerScene scene;
    Explorer e = scene.explorer();
    scene.frames(1);
    e.player->mPlayerHealth = 20;
    ObjectRef item(&scene.thing("Potion", "Potion-big"));
    PlayerScene::clearTrace();
    scene.frames(1);
    // The item is used up and its sound played before the amount is read, so both happen here too.
    // The health and the spoken line come after the amount and are left out.
    EXPECT_FALSE(item);
    EXPECT_EQ(e.player->mPlayerHealth, 20);
    EXPECT_EQ(PlayerScene::sounds(), std::vector<int>{24});
    EXPECT_TRUE(PlayerScene::voices().empty());
}

TEST(PlayerContacts, TreasureItemsCountDown) {
    for (platform::Tag tag : tags::kTreasures) {
        SCOPED_TRACE(tag.name());
        PlayerScene scene;
        Explorer e = scene.explorer();
        scene.frames(1);
        e.player->setExtraItemCount(3);
        // The item is built inactive and gets its tag, collider and animated child first, so the
        // contact meets a complete treasure once it is switched on.
        Object& item = scene.engine.createObject(std::string(tag.name()), nullptr, false);
        item.setTag(tag);
        item.addComponent<SphereCollider>(0.3f, true);
        scene.engine.createObject("Model", &item)
            .addComponent<AnimationPlayer>()
            .addClip(AnimationClip("Activate", 1.f, WrapMode::ClampForever));
        item.setActive(true);
        ObjectRef ref(&item);
        PlayerScene::clearTrace();
        scene.frames(1);
        EXPECT_FALSE(ref);
        // Each treasure tag takes exactly one from the count, here 3 to 2, in the single frame of
        // the contact.
        EXPECT_EQ(e.player->mExtraItemsCount, 2);
        EXPECT_EQ(PlayerScene::sounds(), std::vector<int>{15});
        EXPECT_EQ(PlayerScene::voices(), std::vector<int>{3});
    }
}

TEST(PlayerContacts, TheWitchVanishesAsOftenAsHerCounterAllows) {
    PlayerScene scene;
    Explorer e = scene.explorer();
    scene.frames(1);
    Object& hag = scene.enemy("Hag", 100, {0, 0, 0});
    EnemyAI& witch = *hag.getComponent<EnemyAI>();
    witch.enemyDisappearCounter = 2;
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        const Vec3 at = hag.position();
        scene.frames(2);
        ASSERT_FALSE(hag.activeSelf());
        // The counter drops at the moment she vanishes, not when she returns: 1 after the first
        // time, 0 after the second.
        EXPECT_EQ(witch.enemyDisappearCounter, 1 - time);
        // She stays away for about 1.5 s: still gone after 1.45 s, back after a further 0.1 s.
        scene.run(1.45);
        EXPECT_FALSE(hag.activeSelf());
        PlayerScene::clearTrace();
        scene.run(0.1);
        EXPECT_TRUE(hag.activeSelf());
        EXPECT_EQ(PlayerScene::sounds(), std::vector<int>{23});
        const Vec3 moved = hag.position() - at;
        // She returns exactly 3 units from where she stood, at the same height and along just one
        // axis, so a diagonal move would fail the check on x and z.
        EXPECT_FLOAT_EQ(glm::length(moved), 3.f);
        EXPECT_FLOAT_EQ(moved.y, 0.f);
        EXPECT_TRUE(moved.x == 0.f || moved.z == 0.f);
        hag.setPosition(e.object->position());  // back against the explorer: a new contact
    }
    // No more vanishing: the next touch takes her box away, so touching her ends there.
    scene.frames(2);
    EXPECT_TRUE(hag.activeSelf());
    EXPECT_FALSE(hag.getComponent<BoxCollider>()->enabled());
}

// ---------------------------------------------------------------------------------------------------
// Winning

namespace {

// Sets up a level that can be won: an explorer with 1000 coins in hand, a chest with given
// holdings, and a quota of one kill. The scene is declared first, so it exists before the explorer
// and chest placed in it and is destroyed after these members.
struct Level {
    PlayerScene scene;
    Explorer e;
    Chest* chest = nullptr;
    int coinsBefore = 0;

    explicit Level(int coins, int gems, bool extraItems = false) {
        GameConstants::currentLevel = 0;  // quota 1
        GameConstants::currentCoinsInHand = 1000;
        e = scene.explorer();
        chest = &scene.chest(coins, gems, extraItems);
        scene.frames(1);
        // Taken after the first frame, so that later checks compare with what the explorer holds
        // once the level has started.
        coinsBefore = GameConstants::currentCoinsInHand;
    }
    // Drops items on the explorer one at a time, with one frame for each contact. The tag doubles
    // as the name, so no amount is written in it.
    void pick(const char* tag, int n = 1) {
        for (int i = 0; i < n; ++i) {
            scene.thing(tag, tag);
            scene.frames(1);
        }
    }
    // Writes the kill count directly, so no enemy is needed. The explorer notices it on the next
    // frame, which is why callers run one.
    void killQuota() { GameConstants::totalEnemiesKilledInCurrentLevel = 1; }
    static int reports() { return PlayerScene::count("ShowLevelCompleteDialog"); }
};

}  // namespace

TEST(PlayerLevelCompletion, TheQuotaOpensTheChestTwoSecondsLater) {
    Level level(5, 2);
    level.scene.frames(3);
    EXPECT_FALSE(level.e.player->isLevelCompleted);
    EXPECT_FALSE(level.e.player->mChest);
    level.killQuota();
    level.scene.frames(1);
    EXPECT_TRUE(level.e.player->isLevelCompleted);
    EXPECT_EQ(level.e.player->mChest.get(), level.chest);
    Object& chest = level.chest->object();
    EXPECT_TRUE(chest.child(0)->getComponent<AnimationPlayer>()->isPlaying("Activate"));
    // The chest's first child plays its clip at once, while the second child is still hidden at
    // 1.95 s and shown at 2.05 s.
    level.scene.run(1.95);
    EXPECT_FALSE(chest.child(1)->activeSelf());
    level.scene.run(0.1);
    EXPECT_TRUE(chest.child(1)->activeSelf());
    EXPECT_EQ(PlayerScene::count("ChestOpening"), 1);
    level.killQuota();  // once per level
    level.scene.frames(5);
    EXPECT_EQ(PlayerScene::count("ChestOpening"), 1);
}

TEST(PlayerLevelCompletion, CoinsAndGemsCompleteTheLevelOnce) {
    Level level(5, 2);
    level.pick("Coin", 2);  // before the quota: counted, but nothing can complete yet
    level.pick("Gem", 2);
    EXPECT_EQ(Level::reports(), 0);
    level.killQuota();
    level.scene.frames(1);
    // The gems collected before the quota still count, so only coins are lacking: 200 from before
    // and 200 now, against 5 times 100 in the chest.
    level.pick("Coin", 2);  // 400 coins, 2 gems
    EXPECT_EQ(Level::reports(), 0);
    level.pick("Coin");  // 500: the chest's holdings
    EXPECT_EQ(Level::reports(), 1);
    EXPECT_TRUE(level.e.player->isShowLevelCompleteDialog);
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Success);
    level.pick("Coin");  // a further coin reports nothing more
    level.pick("Gem");
    EXPECT_EQ(Level::reports(), 1);
    level.scene.run(2.5);
    // The credit covers what was collected up to now, not what was needed: 600 coins including the
    // one after the report, plus 100 for the single kill.
    EXPECT_EQ(GameConstants::currentCoinsInHand, level.coinsBefore + 600 + 100);  // coins and the kill bonus
}

// The level's counters, and the totals they are credited to, stop at the top of the int range: a
// wrapped sum would be saved as a large debt.
TEST(PlayerLevelCompletion, CountsAndRewardsNearTheTopOfTheRangeStopThere) {
    Level level(1, 1);
    level.killQuota();
    // A coin adds 100 where only 50 fit, so the count has to stop at the limit. The credit then
    // meets the same limit in the hand, where just 10 fit.
    GameConstants::collectCoinsInLevel = Purse::kMost - 50;
    GameConstants::collectGemsInLevel = Purse::kMost;
    GameConstants::currentCoinsInHand = Purse::kMost - 10;
    GameConstants::currentGemInHand = 7;
    level.pick("Coin");
    level.pick("Gem");
    EXPECT_EQ(GameConstants::collectCoinsInLevel, Purse::kMost);
    EXPECT_EQ(GameConstants::collectGemsInLevel, Purse::kMost);
    EXPECT_EQ(Level::reports(), 1);
    level.scene.run(2.5);
    EXPECT_EQ(GameConstants::currentCoinsInHand, Purse::kMost);
    EXPECT_EQ(GameConstants::currentGemInHand, Purse::kMost);
    // The saved values are read back as well, since a wrapped total would outlast the level in the
    // preferences.
    EXPECT_EQ(level.scene.engine.preferences().getInt("CoinsInHand"), Purse::kMost);
    EXPECT_EQ(level.scene.engine.preferences().getInt("GemsInHand"), Purse::kMost);
}

TEST(PlayerLevelCompletion, TheLastTreasureItemCompletesTheLevelOnce) {
    Level level(1, 0, true);
    level.killQuota();
    level.scene.frames(1);
    level.e.player->setExtraItemCount(2);  // as the chest's items start to fly
    level.pick("Coin", 3);                 // coins do not complete a chest with treasure items
    EXPECT_EQ(Level::reports(), 0);
    // The count goes from 2 to 1 here and to 0 with the next item, and reaching 0 is what reports
    // the level.
    level.pick("Key");
    EXPECT_EQ(Level::reports(), 0);
    level.pick("Mask");
    EXPECT_EQ(Level::reports(), 1);
    // An enemy that dies afterwards drops another item: no second report, no second credit.
    level.pick("Scroll");
    // Puts the count back to 1 so that the next item brings it to 0 a second time, the very
    // condition that reported the level before.
    level.e.player->setExtraItemCount(1);
    level.pick("TreasureChest");
    EXPECT_EQ(Level::reports(), 1);
    level.scene.run(2.5);
    EXPECT_EQ(GameConstants::currentCoinsInHand, level.coinsBefore + 300 + 100);
    // The first credit has arrived by now. Three more seconds leave room for a second one, which
    // would show up in the coins and in the count of credits.
    level.scene.run(3.0);
    EXPECT_EQ(GameConstants::currentCoinsInHand, level.coinsBefore + 300 + 100);
    EXPECT_EQ(PlayerScene::count("LevelRewardsCredited"), 1);
}

TEST(PlayerLevelCompletion, ALevelWithoutAChestCannotBeWon) {
    PlayerScene scene;
    Explorer e = scene.explorer();
    scene.frames(1);
    GameConstants::totalEnemiesKilledInCurrentLevel = 1;
    // Longer than the 2 s a chest takes to open, so a late opening would be noticed. The quota
    // still marks the level as completed, but with no chest to compare with, the 300 coins are
    // counted and no dialog is reported.
    scene.run(3.0);
    EXPECT_TRUE(e.player->isLevelCompleted);
    EXPECT_FALSE(e.player->mChest);
    for (int i = 0; i < 3; ++i) {
        scene.thing("Coin", "Coin");
        scene.frames(1);
    }
    EXPECT_EQ(GameConstants::collectCoinsInLevel, 300);
    EXPECT_EQ(PlayerScene::count("ShowLevelCompleteDialog"), 0);
}
