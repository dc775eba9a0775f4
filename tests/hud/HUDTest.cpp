// The level interface as far as the explorer reaches it: the level-complete sequence with its rewards
// and unlocking, the level-failed sequence, the merchant's store, and the explorer's bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/PlayerTestScene.h"
#include "ads/AdsManager.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "state/GameTags.h"
#include "state/SavedProgress.h"

using namespace player_test;

// Each row finishes a level in a fresh scene and checks two moments: the call itself, which sets
// the state, the music and the ad, and the dialog two seconds later, when rewards are credited and
// stored.
TEST(HUDLevelComplete, CreditsTheLevelTwoSecondsLaterAndUnlocksTheNext) {
    // The inputs are the level played, the highest level unlocked, what was collected and killed,
    // and the stored rating flag. The rest is what must hold once the dialog is up.
    struct Case {
        int level, unlocked, coins, gems, kills, rateus;
        int unlockedAfter;
        bool nextHidden, ratePrompt;
    };
    // Finishing the highest unlocked level opens the next one: level 5 with 5 unlocked gives 6.
    // Replaying level 2 with 7 unlocked leaves 7, and level 29 stays at 29 with no next button.
    // The rating prompt is expected after levels 2 and 4 while the stored flag is 0.
    const Case cases[] = {
        {5, 5, 300, 2, 3, 0, 6, false, false},
        {2, 7, 100, 1, 2, 0, 7, false, true},   // a replay: unlocking stays, the prompt shows
        {2, 7, 100, 1, 2, 1, 7, false, false},  // already rated
        {0, 0, 500, 2, 1, 0, 1, false, false},
        {1, 1, 0, 0, 2, 0, 2, false, false},
        {4, 4, 0, 0, 0, 0, 5, false, true},
        {29, 29, 100, 0, 1, 0, 29, true, false},  // the last level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PlayerScene scene;
        Object& adsObject = scene.engine.createObject("Ads");
        AdsManager& ads = adsObject.addComponent<AdsManager>();
        GameConstants::currentLevel = c.level;
        GameConstants::unlockedLevel = c.unlocked;
        // The purse starts above zero, so the checks show that rewards are added to it and don't
        // replace it.
        GameConstants::currentCoinsInHand = 1000;
        GameConstants::currentGemInHand = 4;
        scene.engine.preferences().setInt(SavedProgress::RateUs, c.rateus);
        scene.frames(1);
        scene.hud->mHUDMenu->setActive(true);  // as when the objectives have been closed
        GameConstants::collectCoinsInLevel = c.coins;
        GameConstants::collectGemsInLevel = c.gems;
        GameConstants::totalEnemiesKilledInCurrentLevel = c.kills;
        // Read before the call, so the check below measures the step this call makes, whatever the
        // counter started at.
        const int adStep = ads.currentAdCounter;
        PlayerScene::clearTrace();

        scene.hud->ShowLevelCompleteDialog();
        EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Success);
        EXPECT_EQ(PlayerScene::music(), std::vector<int>{4});
        EXPECT_EQ(ads.currentAdCounter, adStep + 1);  // the interstitial was asked for
        // 1.95 and then 0.1 more seconds bracket the two-second delay: nothing is credited or
        // shown just before it, everything just after.
        scene.run(1.95);
        EXPECT_FALSE(scene.hud->mLevelCompleteMenu->activeSelf());
        EXPECT_TRUE(scene.hud->mHUDMenu->activeSelf());
        EXPECT_EQ(GameConstants::currentCoinsInHand, 1000);
        scene.run(0.1);
        EXPECT_TRUE(scene.hud->mLevelCompleteMenu->activeSelf());
        EXPECT_FALSE(scene.hud->mHUDMenu->activeSelf());
        EXPECT_FALSE(scene.hud->mMap->activeSelf());
        // Each kill is worth 100 coins on top of those collected. In the first row that is 1000 +
        // 300 + 100 * 3 = 1600.
        const int coins = 1000 + c.coins + 100 * c.kills;
        EXPECT_EQ(GameConstants::currentCoinsInHand, coins);
        EXPECT_EQ(GameConstants::currentGemInHand, 4 + c.gems);
        EXPECT_EQ(GameConstants::unlockedLevel, c.unlockedAfter);
        const PreferenceStore& prefs = scene.engine.preferences();
        EXPECT_EQ(prefs.getInt(SavedProgress::CoinsInHand, -1), coins);
        EXPECT_EQ(prefs.getInt(SavedProgress::GemsInHand, -1), 4 + c.gems);
        // The unlocked level is written only when it rises. On a replay or the last level the key
        // stays absent and the read returns the fallback, -1.
        EXPECT_EQ(prefs.getInt(SavedProgress::UnlockedLevel, -1),
                  c.unlockedAfter == c.unlocked ? -1 : c.unlockedAfter);
        EXPECT_EQ(scene.hud->mNextLevelBtn->activeSelf(), !c.nextHidden);
        EXPECT_EQ(scene.hud->mRateUsMenu->activeSelf(), c.ratePrompt);
    }
}

// Same two-second delay as for a completed level, but the 800 coins collected are lost: the purse
// stays at 1000.
TEST(HUDLevelFailed, ShowsTheDialogTwoSecondsLaterAndCreditsNothing) {
    PlayerScene scene;
    scene.frames(1);
    GameConstants::currentCoinsInHand = 1000;
    GameConstants::collectCoinsInLevel = 800;
    PlayerScene::clearTrace();
    scene.hud->ShowLevelFailedDialog();
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Failed);
    EXPECT_EQ(PlayerScene::music(), std::vector<int>{3});
    scene.run(1.95);
    EXPECT_FALSE(scene.hud->mLevelFailMenu->activeSelf());
    scene.run(0.1);
    EXPECT_TRUE(scene.hud->mLevelFailMenu->activeSelf());
    EXPECT_FALSE(scene.hud->mHUDMenu->activeSelf());
    EXPECT_FALSE(scene.hud->mMap->activeSelf());
    EXPECT_EQ(GameConstants::currentCoinsInHand, 1000);
    // Not even an unchanged total is written, so the key must be missing altogether.
    EXPECT_FALSE(scene.engine.preferences().hasKey(SavedProgress::CoinsInHand));
}

// Runs the whole visit: the meeting stops the explorer and pauses the level at once, the greeting
// follows a little over a second later, the store about two seconds after that, and closing it
// undoes the pause and removes the merchant.
TEST(HUDStore, AMerchantStopsTheExplorerGreetsAndOpensTheStoreUntilItCloses) {
    PlayerScene scene;
    Explorer e = scene.explorer();
    // The effect gets a name of its own so that its copies can be counted among the scene's roots
    // at the end.
    Object& effect = scene.engine.createTemplate("MerchantVanish");
    scene.hud->mMerchantParticals = &effect;
    scene.frames(2);
    // The explorer must be walking first, or the checks that the meeting stops it and releases the
    // joystick would prove nothing.
    scene.joystick->drag({0, 50});
    scene.frames(1);
    ASSERT_TRUE(e.player->isPlayerWalking());

    // Created inactive and switched on only when its tag, position and collider are set, so the
    // explorer meets a complete merchant. It stands on the explorer's own position, so they touch
    // on the next frame.
    Object& merchant = scene.engine.createObject("Merchant", nullptr, false);
    merchant.setTag(tags::Merchant);
    merchant.setPosition(e.object->position());
    merchant.addComponent<SphereCollider>(0.5f, true);
    AnimationPlayer& greeting = scene.engine.createObject("Model", &merchant).addComponent<AnimationPlayer>();
    greeting.addClip(AnimationClip("Interact", 2.f, WrapMode::ClampForever));
    merchant.setActive(true);
    PlayerScene::clearTrace();
    scene.frames(1);

    EXPECT_TRUE(e.player->isMerchantAppear);
    EXPECT_TRUE(scene.hud->isStoreOpened);
    EXPECT_EQ(scene.hud->currentMerchant.get(), &merchant);
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Paused);
    EXPECT_FALSE(scene.joystick->held());
    EXPECT_FALSE(e.player->isPlayerWalking());
    EXPECT_EQ(PlayerScene::sounds(), std::vector<int>{27});
    EXPECT_FALSE(scene.hud->mHUDMenu->activeSelf());
    EXPECT_FALSE(scene.hud->mMap->activeSelf());
    // Taken once the level is already paused; the later comparison then covers the whole greeting
    // and three seconds of open store.
    const int fuel = e.player->mPlayerTorchFuel;

    // The voice starts between 1.15 and 1.25 seconds after the meeting, and the store opens
    // between 3.15 and 3.25, about the length of the two-second greeting clip later.
    scene.run(1.15);
    EXPECT_TRUE(PlayerScene::voices().empty());
    scene.run(0.1);
    EXPECT_EQ(PlayerScene::voices(), std::vector<int>{0});
    EXPECT_TRUE(greeting.isPlaying("Interact"));
    scene.run(1.9);
    EXPECT_FALSE(scene.hud->mStoreMenu->activeSelf());
    scene.run(0.1);
    EXPECT_TRUE(scene.hud->mStoreMenu->activeSelf());
    EXPECT_EQ(PlayerScene::music(), std::vector<int>{2});
    scene.run(3.0);
    EXPECT_EQ(e.player->mPlayerTorchFuel, fuel);  // the store pauses the torch

    // Kept now because closing the store destroys the merchant, and the effect must appear where
    // it stood.
    const Vec3 where = merchant.position();
    PlayerScene::clearTrace();
    scene.hud->HideStore();
    EXPECT_FALSE(scene.hud->isStoreOpened);
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Play);
    EXPECT_EQ(PlayerScene::sounds(), std::vector<int>{0});
    EXPECT_EQ(PlayerScene::music(), std::vector<int>{1});
    EXPECT_FALSE(scene.hud->mStoreMenu->activeSelf());
    EXPECT_TRUE(scene.hud->mHUDMenu->activeSelf());
    EXPECT_TRUE(scene.hud->mMap->activeSelf());
    EXPECT_TRUE(merchant.destroyed());
    EXPECT_FALSE(e.player->isMerchantAppear);
    // Counts the live copies of the effect among the scene's roots, passing over destroyed ones,
    // and checks the position of each as it goes.
    auto copies = [&] {
        int n = 0;
        for (Object* root : scene.engine.roots())
            if (root->name() == "MerchantVanish" && !root->destroyed()) {
                ++n;
                EXPECT_EQ(root->position(), where);
            }
        return n;
    };
    EXPECT_EQ(copies(), 1);
    scene.hud->HideStore();  // the merchant is gone: no second effect
    EXPECT_EQ(copies(), 1);
}

TEST(HUDBars, TheExplorerIsHookedUpByNameAndItsBarsFollowIt) {
    PlayerScene scene;
    scene.frames(3);  // no explorer yet: tried again every frame
    EXPECT_FALSE(scene.hud->mPlayerController);
    Slider& health = *scene.hud->mPlayerHealthBar->getComponent<Slider>();
    // An odd maximum that survives shows the bar is not being driven yet, so the 120 further down
    // must come from the explorer being hooked up.
    health.setMaxValue(7);
    EXPECT_FLOAT_EQ(health.maxValue(), 7.f);

    GameConstants::currentLevel = 1;
    Explorer e = scene.explorer();
    scene.frames(2);
    ASSERT_EQ(scene.hud->mPlayerController.get(), e.player);
    EXPECT_FLOAT_EQ(health.maxValue(), 120.f);
    EXPECT_FLOAT_EQ(scene.hud->playerTorchSlider->maxValue(), 120.f);
    EXPECT_EQ(scene.hud->playerVisibilitySlider.get(), scene.visibilityBar);
    // With no power running the visibility bar rests at 1 of 1, which shows as full.
    EXPECT_FLOAT_EQ(scene.visibilityBar->maxValue(), 1.f);
    EXPECT_FLOAT_EQ(scene.visibilityBar->value(), 1.f);

    // 120 health less a hit of 30 leaves 90 on the bar a frame later.
    e.player->GotHitting(30);
    scene.frames(1);
    EXPECT_FLOAT_EQ(health.value(), 90.f);

    // The doll named with 015 gives 15 seconds of power, and the bar's range changes from 1 to 15
    // to match. It then fills with elapsed time: 5 after five seconds, 15 after ten more.
    scene.thing("BerserkerDoll", "BerserkerDoll-015");
    scene.frames(1);
    EXPECT_FLOAT_EQ(scene.visibilityBar->maxValue(), 15.f);
    EXPECT_FLOAT_EQ(scene.visibilityBar->value(), 0.f);  // empty when the power starts
    scene.run(5.0);
    EXPECT_FLOAT_EQ(scene.visibilityBar->value(), 5.f);
    EXPECT_FLOAT_EQ(scene.hud->playerTorchSlider->value(), static_cast<float>(e.player->mPlayerTorchFuel));
    scene.run(10.0);
    EXPECT_FLOAT_EQ(scene.visibilityBar->value(), 15.f);  // full when it ends

    Text& coins = scene.engine.createObject("Coins", scene.hudObject).addComponent<Text>();
    scene.hud->mCoinsCollectTxt = &coins;
    GameConstants::collectCoinsInLevel = 1200;
    scene.frames(1);
    EXPECT_EQ(coins.text, "1200");  // plain decimals, no grouping
}
