// Playing a level through its interface: the start-up with either order of the interface and the
// explorer, the objectives and the map, the weapon introduction, pause and resume, the back key's
// table with its timing cases, the level-complete count-up, the end dialogs that must not stack, and
// the three ways out with the rating.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hud/LevelTestScene.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/tween/Tweens.h"
#include "presentation/ButtonAnimation.h"
#include "scenes/LevelInterface.h"
#include "state/GameTags.h"
#include "state/SavedProgress.h"

using namespace hud_test;

// Both rounds work on a bare GameTestScene, so the order of the two builds is set by hand here;
// the static helpers of LevelScene still serve to read texts, music and visibility. The globals in
// GameConstants are given their values before anything is built, because the interface and the
// explorer take them up as they start.
TEST(HUDStartUp, TheObjectivesComeAfterOneSecondWhicheverStartsFirstAndClosingThemScalesTheBars) {
    // In the gameplay scene the LevelLoader copies the explorer in as the scene goes live, ahead of the
    // interface, so the interface's paused state is the one that holds during the objectives. Started
    // the other way round (the explorer a frame later), the explorer's play state would win.
    for (bool interfaceFirst : {true, false}) {
        SCOPED_TRACE(interfaceFirst ? "interface first" : "explorer first");
        test_support::GameTestScene scene({.frameTime = kFrame});
        Engine& engine = scene.engine;
        GameConstants::currentLevel = 1;
        GameConstants::paidVisiblePowerTime = interfaceFirst ? 0 : 20;
        scene.addSoundManager();
        Object& level = LevelBuilder::build(engine, room());
        HUD* hud = nullptr;
        if (interfaceFirst) {
            hud = LevelInterface::build(engine).getComponent<HUD>();
            // In this round the explorer does not exist yet, so the events are directed to the
            // interface on the built level and the copy is made from it a frame later. In the
            // other round the copy is already live when the interface is built, so the call goes
            // to the copy itself.
            PlayerController::reportLevelEventsTo(level, *hud);
            scene.frames(1);
            engine.instantiate(level);
        } else {
            Object& copy = engine.instantiate(level);
            scene.frames(1);
            hud = LevelInterface::build(engine).getComponent<HUD>();
            PlayerController::reportLevelEventsTo(copy, *hud);
        }
        scene.frames(2);

        // Whichever started last has written the state: the explorer leaves play behind, the
        // interface leaves the pause. This difference also decides whether fuel burns before the
        // objectives are closed.
        EXPECT_EQ(GameConstants::currentGameState,
                  interfaceFirst ? GameConstants::Level_Play : GameConstants::Level_Paused);
        EXPECT_EQ(LevelScene::music().front(), 1);
        EXPECT_FALSE(LevelScene::shown(hud->mHUDMenu));
        EXPECT_FALSE(LevelScene::shown(hud->mMap));
        EXPECT_FALSE(LevelScene::shown(hud->mObjectiveMenu));
        // activeSelf reads the button's own switch, whatever its parents do, which matters while
        // the in-play panel is still hidden. The stored time is 0 in the first round and 20 in the
        // second, so the button is off and then on.
        EXPECT_EQ(hud->mVisblePowerBtn->activeSelf(), !interfaceFirst);  // stored time shows the button
        EXPECT_EQ(LevelScene::textOf(hud->mObjective1), "the Chest.");
        EXPECT_EQ(LevelScene::textOf(hud->mObjective2), "attack from Mummies.");
        EXPECT_EQ(LevelScene::textOf(hud->mObjective3), "the Coins.");
        // The explorer is found in both rounds, though in the first it is created only after the
        // interface has been built and has run a frame.
        ASSERT_NE(hud->mPlayerController.get(), nullptr);  // hooked up by name

        while (engine.time().time() < 0.95) engine.frame(kFrame);
        // The clock is read just before and just after one second. The margin of 0.05 on each side
        // takes in the frame by which the interface starts later in the second round.
        EXPECT_FALSE(LevelScene::shown(hud->mObjectiveMenu));
        while (engine.time().time() < 1.05) engine.frame(kFrame);
        ASSERT_TRUE(LevelScene::shown(hud->mObjectiveMenu));

        ASSERT_TRUE(engine.ui().press("HideObjectiveDialog"));
        scene.frames(1);
        EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Play);
        EXPECT_FALSE(LevelScene::shown(hud->mObjectiveMenu));
        EXPECT_TRUE(LevelScene::shown(hud->mHUDMenu));
        // The bars take the explorer's figures as they are when the objectives close: full health, and
        // the fuel that is left, which has burnt during the objectives when the explorer started last.
        const PlayerController& player = *hud->mPlayerController;
        // With the interface first the game is in play during the second of waiting, so one unit
        // of fuel burns and 120 becomes 119. With the explorer first the game is paused and the
        // fuel stays at 120. The torch bar's maximum follows this figure, so the bar starts full
        // either way.
        EXPECT_EQ(player.mPlayerTorchFuel, interfaceFirst ? 119 : 120);
        EXPECT_FLOAT_EQ(hud->playerHealthBarSlider->maxValue(), 120.f);
        EXPECT_FLOAT_EQ(hud->playerTorchSlider->maxValue(), static_cast<float>(player.mPlayerTorchFuel));
        // The visibility bar has a maximum of 1 in both rounds, so the stored time of 0 or 20 does
        // not set its scale.
        EXPECT_FLOAT_EQ(hud->playerVisibilitySlider->maxValue(), 1.f);
        EXPECT_FLOAT_EQ(hud->playerHealthBarSlider->value(), 120.f);
    }
}

// Levels count from 0, so the first three are 0 to 2. The weapon introduction takes the place of
// the in-play panel and pauses the game, while the map leaves the game running.
TEST(HUDObjectives, TheFirstThreeLevelsStartWithTheMapAndLevelThreeIntroducesTheWeaponsOnce) {
    struct Case {
        int level;
        int weaponIntroduced;  // "IsWeaponBuyed" before
        bool weapon0Owned;
        bool introduction;
        bool map;
    };
    // Level 3 appears three times to separate its two conditions: the introduction depends on the
    // stored flag being 0, and owning weapon 0 makes no difference to it. Level 5 with the flag at
    // 0 shows that an unseen introduction is not made up for later.
    const Case cases[] = {
        {0, 0, false, false, true}, {2, 0, false, false, true},  {3, 0, false, true, false},
        {3, 0, true, true, false},  {3, 1, false, false, false}, {5, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", introduced " +
                     std::to_string(c.weaponIntroduced) + (c.weapon0Owned ? ", sword owned" : ""));
        LevelScene scene(c.level);
        // The flag and the ownership must be in place before the interface is built and play
        // begins, since the start-up chooses between map and introduction from them.
        scene.engine.preferences().setInt(SavedProgress::IsWeaponBuyed, c.weaponIntroduced);
        GameConstants::unlockedWeapons[0] = c.weapon0Owned;
        HUD& hud = scene.hud();
        scene.play();

        EXPECT_EQ(LevelScene::shown(hud.mMap), c.map);
        EXPECT_EQ(LevelScene::shown(hud.mHUDMenu), !c.introduction);
        EXPECT_EQ(LevelScene::shown(hud.mWeaponsMenu), c.introduction);
        EXPECT_EQ(GameConstants::currentGameState,
                  c.introduction ? GameConstants::Level_Paused : GameConstants::Level_Play);
        // Level 3 ends with 1 whether the introduction has just been shown or had been before, and
        // this is what keeps it from showing twice. The other levels leave the flag as it was, so
        // level 5 still reads 0.
        EXPECT_EQ(scene.engine.preferences().getInt(SavedProgress::IsWeaponBuyed, 0),
                  c.level == 3 ? 1 : c.weaponIntroduced);
        if (!c.introduction) continue;

        // The first offer pulses from half a unit larger instead of spinning, the others spin.
        Object& first = *hud.mWeapons->child(0);
        EXPECT_FALSE(first.getComponentInChildren<ButtonAnimation>()->enabled());
        EXPECT_TRUE(hud.mWeapons->child(1)->getComponentInChildren<ButtonAnimation>()->enabled());
        // After one second the first offer must be strictly between its resting scale of 1 and the
        // 1.5 it starts from. A pulse that never ran, or one that had already come to rest, would
        // fail one of the two bounds.
        scene.run(1.0);
        EXPECT_GT(first.localScale().x, 1.f);
        EXPECT_LT(first.localScale().x, 1.5f);

        ASSERT_TRUE(scene.press("HideCurrentDialog"));
        scene.frames(1);
        EXPECT_FALSE(LevelScene::shown(hud.mWeaponsMenu));
        EXPECT_TRUE(LevelScene::shown(hud.mHUDMenu));
        // Level 3 did not start with the map, so it is closing the introduction that brings it up,
        // together with the in-play panel.
        EXPECT_TRUE(LevelScene::shown(hud.mMap));
        EXPECT_FALSE(LevelScene::shown(hud.mStoreMenu));
        EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Play);
        // An owned weapon 0 is taken in hand and the hit button shows the sword. Without it the
        // current weapon is -1, meaning none, and the button shows the fist.
        EXPECT_EQ(GameConstants::currentWeapon, c.weapon0Owned ? 0 : -1);
        EXPECT_EQ(hud.mHitBtn->getComponent<Image>()->sprite, c.weapon0Owned ? "sword" : "fist");
    }
}

// The state, the music and the advertisement step change at the press itself; only the swap of the
// panel for the dialog waits. Level 4 is used because it starts without the map, so the map seen
// after resuming must come from the resume.
TEST(HUDPause, PausingWaitsTwoSecondsForTheDialogAndResumingShowsTheHudAndTheMap) {
    LevelScene scene(4);
    HUD& hud = scene.hud();
    scene.play();
    ASSERT_FALSE(LevelScene::shown(hud.mMap));
    const int adStep = scene.ads->currentAdCounter;
    LevelScene::clearTrace();

    ASSERT_TRUE(scene.press("PauseGame"));
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Paused);
    EXPECT_EQ(LevelScene::sounds(), std::vector<int>{0});
    EXPECT_EQ(LevelScene::music(), std::vector<int>{2});
    EXPECT_EQ(scene.ads->currentAdCounter, adStep + 1);
    // A second press before the dialog comes only clicks: no second interstitial, no second dialog.
    scene.run(1.0);
    ASSERT_TRUE(scene.press("PauseGame"));
    EXPECT_EQ(scene.ads->currentAdCounter, adStep + 1);
    // The first press is now 1.95 seconds old and the dialog is still due; the next 0.1 carries it
    // past two seconds. Had the second press restarted the wait, the dialog would not come until
    // about 3 seconds and the checks below would fail.
    scene.run(0.95);
    EXPECT_TRUE(LevelScene::shown(hud.mHUDMenu));
    EXPECT_FALSE(LevelScene::shown(hud.mPauseMenu));
    scene.run(0.1);
    EXPECT_FALSE(LevelScene::shown(hud.mHUDMenu));
    EXPECT_TRUE(LevelScene::shown(hud.mPauseMenu));

    LevelScene::clearTrace();
    ASSERT_TRUE(scene.press("ResumeGame"));
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Play);
    EXPECT_EQ(LevelScene::music(), std::vector<int>{1});
    EXPECT_FALSE(LevelScene::shown(hud.mPauseMenu));
    EXPECT_TRUE(LevelScene::shown(hud.mHUDMenu));
    EXPECT_TRUE(LevelScene::shown(hud.mMap));  // whether or not it showed before
    // A dialog left over from the second press would be due about a second after the resume, so
    // three seconds are enough to show that none is pending.
    scene.run(3.0);
    EXPECT_FALSE(LevelScene::shown(hud.mPauseMenu));
}

namespace {

// One row of the back key's table. setUp changes a level already in play, the key is then pressed
// once, and expect checks the outcome; expect may press the key again to follow a sequence.
struct BackRow {
    const char* name;
    std::function<void(LevelScene&, HUD&)> setUp;
    std::function<void(LevelScene&, HUD&)> expect;
};

}  // namespace

TEST(HUDBackKey, TheFirstMatchingRowActsAndOnlyThatOne) {
    // Several rows open two things at once, so that they show not only what the key closes but
    // which of the two it prefers. The one left open proves that a single press acts on one row
    // alone.
    const BackRow rows[] = {
        {"the store closes before the rating prompt",
         [](LevelScene&, HUD& hud) {
             // The store is opened by hand here, so its flag and its panel are set together, and
             // the row expects closing to clear both.
             hud.isStoreOpened = true;
             hud.mStoreMenu->setActive(true);
             hud.mRateUsMenu->setActive(true);
         },
         [](LevelScene&, HUD& hud) {
             EXPECT_FALSE(LevelScene::shown(hud.mStoreMenu));
             EXPECT_FALSE(hud.isStoreOpened);
             EXPECT_TRUE(LevelScene::shown(hud.mRateUsMenu));
             EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Play);
         }},
        // A dialog of the store lies over the store panel: back closes the topmost first, and play
        // resumes only once nothing of the store is left on screen.
        {"a dialog over the store closes before the store",
         [](LevelScene&, HUD& hud) {
             GameConstants::currentGameState = GameConstants::Level_Paused;
             GameConstants::currentGemInHand = 3;
             hud.isStoreOpened = true;
             hud.mStoreMenu->setActive(true);
             hud.ShowConverGemsIntoCoinsDialog();
             // These two asserts establish that the dialog really lies over the store. If it had
             // not opened, the first press would close the store and the order would not be
             // tested.
             ASSERT_TRUE(LevelScene::shown(hud.mConvertGemsIntoCoinsMenu));
             ASSERT_TRUE(LevelScene::shown(hud.mStoreMenu));
             LevelScene::clearTrace();
         },
         [](LevelScene& scene, HUD& hud) {
             EXPECT_FALSE(LevelScene::shown(hud.mConvertGemsIntoCoinsMenu));
             EXPECT_TRUE(LevelScene::shown(hud.mStoreMenu));
             EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Paused);
             scene.back();
             EXPECT_FALSE(LevelScene::shown(hud.mStoreMenu));
             EXPECT_TRUE(LevelScene::shown(hud.mHUDMenu));
             EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Play);
         }},
        {"the rating prompt hides before the pause dialog resumes",
         [](LevelScene&, HUD& hud) {
             hud.mRateUsMenu->setActive(true);
             hud.mPauseMenu->setActive(true);
         },
         [](LevelScene&, HUD& hud) {
             EXPECT_FALSE(LevelScene::shown(hud.mRateUsMenu));
             EXPECT_TRUE(LevelScene::shown(hud.mPauseMenu));
             // Hiding the rating prompt by the back key is silent, unlike closing an offer dialog,
             // which clicks.
             EXPECT_EQ(LevelScene::sounds(), std::vector<int>{});
         }},
        {"the pause dialog resumes",
         [](LevelScene&, HUD& hud) {
             GameConstants::currentGameState = GameConstants::Level_Paused;
             hud.mPauseMenu->setActive(true);
         },
         [](LevelScene&, HUD& hud) {
             EXPECT_FALSE(LevelScene::shown(hud.mPauseMenu));
             EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Play);
         }},
        {"the failed dialog goes home", [](LevelScene&, HUD& hud) { hud.mLevelFailMenu->setActive(true); },
         [](LevelScene&, HUD&) {
             // Current_Scene holds the destination, while the scene actually loaded is the loading
             // scene, so leaving is checked by both.
             EXPECT_EQ(GameConstants::Current_Scene, GameConstants::Home_Screen);
             EXPECT_EQ(LevelScene::sceneLoads(), std::vector<std::string>{"Loading sync"});
         }},
        {"the offer dialogs close, each as its close control does",
         [](LevelScene& scene, HUD& hud) {
             // The row gives the shortage dialog's reference an element of its own, so that two
             // offer dialogs and the objectives are up together. One press closes both offers and
             // leaves the objectives, which belong to the following row.
             Object& shortage = scene.engine.ui().createElement("Shortage", &hud.object());
             hud.mNeedToBuyCoinsAndGemsDialog = shortage;
             hud.mWeaponsMenu->setActive(true);
             hud.mObjectiveMenu->setActive(true);
         },
         [](LevelScene&, HUD& hud) {
             EXPECT_FALSE(LevelScene::shown(hud.mWeaponsMenu));
             EXPECT_FALSE(LevelScene::shown(hud.mNeedToBuyCoinsAndGemsDialog));
             EXPECT_TRUE(LevelScene::shown(hud.mObjectiveMenu));
             // One click for each of the two dialogs closed. The outer parentheses keep the comma
             // inside the braces from splitting the macro's arguments.
             EXPECT_EQ(LevelScene::sounds(), (std::vector<int>{0, 0}));
         }},
        {"the objectives close", [](LevelScene&, HUD& hud) { hud.mObjectiveMenu->setActive(true); },
         [](LevelScene&, HUD& hud) {
             EXPECT_FALSE(LevelScene::shown(hud.mObjectiveMenu));
             EXPECT_TRUE(LevelScene::shown(hud.mHUDMenu));
         }},
        {"play pauses", [](LevelScene&, HUD&) {},
         [](LevelScene&, HUD&) { EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Paused); }},
        {"nothing matches while paused behind the fortune wheel",
         [](LevelScene& scene, HUD& hud) {
             // The wheel is not among the things the key closes, and the paused state rules out
             // the last row, which pauses a game in play. With no row left the press changes
             // nothing and makes no sound.
             hud.spinMenu = scene.engine.ui().createElement("Wheel", &hud.object());
             GameConstants::currentGameState = GameConstants::Level_Paused;
         },
         [](LevelScene&, HUD& hud) {
             EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Paused);
             EXPECT_TRUE(LevelScene::shown(hud.spinMenu));
             EXPECT_EQ(LevelScene::sounds(), std::vector<int>{});
         }},
    };
    for (const BackRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new scene, so no open dialog carries over. Level 5 starts with neither
        // the map nor the weapon introduction, which leaves setUp in charge of what is on screen.
        LevelScene scene(5);
        HUD& hud = scene.hud();
        scene.play();
        row.setUp(scene, hud);
        // Clearing after setUp means the sounds and scene loads read in expect come from the key
        // press alone.
        LevelScene::clearTrace();
        scene.back();
        row.expect(scene, hud);
    }
}

// During the two seconds of waiting the state has already left play but no dialog is up, so no row
// of the table matches. Each half presses the key midway through the wait and again once the
// dialog is there.
TEST(HUDBackKey, DoesNothingWhileADialogIsOnItsWayAndActsOnceItIsShown) {
    // Pause: back pauses, back within the two seconds does nothing, back on the dialog resumes.
    {
        LevelScene scene(1);
        HUD& hud = scene.hud();
        scene.play();
        scene.back();
        EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Paused);
        scene.run(1.0);
        LevelScene::clearTrace();
        scene.back();
        EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Paused);
        EXPECT_TRUE(LevelScene::sounds().empty());
        scene.run(1.0);
        ASSERT_TRUE(LevelScene::shown(hud.mPauseMenu));
        scene.back();
        EXPECT_FALSE(LevelScene::shown(hud.mPauseMenu));
        EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Play);
    }
    // Level complete: back does nothing until the dialog shows, then goes home with the rewards credited.
    {
        LevelScene scene(1);
        HUD& hud = scene.hud();
        scene.play();
        GameConstants::collectCoinsInLevel = 400;
        hud.ShowLevelCompleteDialog();
        scene.run(1.0);
        LevelScene::clearTrace();
        scene.back();
        EXPECT_TRUE(LevelScene::sceneLoads().empty());
        // The state turns to success as soon as completion is reported, a second or more before
        // the dialog shows.
        EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Success);
        scene.run(1.0);
        ASSERT_TRUE(LevelScene::shown(hud.mLevelCompleteMenu));
        // The coins are credited by the time the dialog is up, so going home must not add them
        // again: the figure is 400 both before and after. The default of -1 in the preference
        // lookup below tells a missing entry from a stored amount.
        EXPECT_EQ(GameConstants::currentCoinsInHand, 400);
        LevelScene::clearTrace();
        scene.back();
        EXPECT_EQ(LevelScene::sceneLoads(), std::vector<std::string>{"Loading sync"});
        EXPECT_EQ(GameConstants::currentGameState, -1);
        EXPECT_EQ(GameConstants::currentCoinsInHand, 400);
        EXPECT_EQ(scene.engine.preferences().getInt(SavedProgress::CoinsInHand, -1), 400);
    }
}

// The two enemies killed are worth a bonus of 200. The hand starts at 999,700, so 300 coins and
// that bonus bring it to 1,000,200, a total that needs two separators.
TEST(HUDLevelComplete, TheThreeFiguresCountUpSideBySideAndTheTotalsShowGrouped) {
    LevelScene scene(0);
    HUD& hud = scene.hud();
    scene.play();
    GameConstants::currentCoinsInHand = 999'700;
    GameConstants::collectCoinsInLevel = 300;
    GameConstants::collectGemsInLevel = 2;
    GameConstants::totalEnemiesKilledInCurrentLevel = 2;
    hud.ShowLevelCompleteDialog();
    scene.run(2.0);
    ASSERT_TRUE(LevelScene::shown(hud.mLevelCompleteMenu));
    // After half a second the cursor blinks twice, then each figure climbs 100 a frame and ends on its
    // value; the three start on the same frame.
    std::vector<std::string> coins, gems, bonus;
    // Notes a text only when it differs from the last one noted, so a text held for several frames
    // counts once. The figures climb once a frame, so the loop must advance one frame at a time or
    // steps would be skipped.
    auto note = [](std::vector<std::string>& seen, const ObjectRef& text) {
        const std::string now = LevelScene::textOf(text);
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    };
    // The frame on which each figure first reads 1, with -1 for not yet seen. The test for a
    // negative value below keeps the first sighting and ignores later ones.
    int firstCoin = -1, firstGem = -1, firstBonus = -1;
    for (int frame = 0; frame < 60; ++frame) {
        scene.frames(1);
        note(coins, hud.mCoinsCollectInLevelCompleteDialog);
        note(gems, hud.mGemsCollectInLevelCompleteDialog);
        note(bonus, hud.mBonusInLevelCompleteDialog);
        if (firstCoin < 0 && coins.back() == "1") firstCoin = frame;
        if (firstGem < 0 && gems.back() == "1") firstGem = frame;
        if (firstBonus < 0 && bonus.back() == "1") firstBonus = frame;
    }
    // The leading 0 is the text in place before the cursor starts; the two blinks follow, each a
    // mark and then a blank. All three figures share this beginning.
    const std::vector<std::string> blinks{"0", "_", " ", "_", " "};
    auto after = [&](std::vector<std::string> steps) {
        std::vector<std::string> all = blinks;
        all.insert(all.end(), steps.begin(), steps.end());
        return all;
    };
    // Counting starts at 1 and adds 100 a frame, and a step beyond the value is cut to it: after
    // 201 comes 300 rather than 301. For the gems the first step would give 101, so it ends at 2.
    EXPECT_EQ(coins, after({"1", "101", "201", "300"}));
    EXPECT_EQ(gems, after({"1", "2"}));
    EXPECT_EQ(bonus, after({"1", "101", "200"}));
    EXPECT_EQ(firstCoin, firstGem);
    EXPECT_EQ(firstCoin, firstBonus);
    // Half a second of waiting and four cursor steps of a tenth each make 0.9 seconds, counted
    // from the moment the dialog is up.
    EXPECT_NEAR(firstCoin * kFrame, 0.9, 0.05);
    Object* total = scene.engine.findTagged(tags::CoinsInHand);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->getComponent<Text>()->text, "1,000,200");
}

// Whichever of winning and dying is reported first settles the level. Both halves run three
// seconds past the second event, long enough for either dialog to appear, so the absence of the
// other one means something.
TEST(HUDLevelEnd, AWonLevelIsNotLostAndADeadExplorerWinsNothing) {
    // The blow that kills the explorer after the last coin: the complete dialog alone, rewards credited.
    {
        LevelScene scene(0);
        HUD& hud = scene.hud();
        scene.play();
        PlayerController& player = *scene.player();
        GameConstants::collectCoinsInLevel = 500;
        player.isShowLevelCompleteDialog = true;  // as the explorer marks its one report of the win
        hud.ShowLevelCompleteDialog();
        scene.run(1.0);
        // The blow falls halfway through the wait for the complete dialog and far exceeds the
        // explorer's health. The explorer does die, but the state stays at success and the dialog
        // already on its way still comes.
        player.GotHitting(1000);
        EXPECT_TRUE(player.isDeath);
        EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Success);
        scene.run(3.0);
        EXPECT_TRUE(LevelScene::shown(hud.mLevelCompleteMenu));
        EXPECT_FALSE(LevelScene::shown(hud.mLevelFailMenu));
        EXPECT_EQ(GameConstants::currentCoinsInHand, 500);
    }
    // A pick-up that reaches the body after the death: the failed dialog alone, nothing credited.
    {
        LevelScene scene(0);
        HUD& hud = scene.hud();
        scene.play();
        scene.player()->GotHitting(1000);
        GameConstants::collectCoinsInLevel = 500;
        hud.ShowLevelCompleteDialog();
        scene.run(3.0);
        EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Failed);
        EXPECT_TRUE(LevelScene::shown(hud.mLevelFailMenu));
        EXPECT_FALSE(LevelScene::shown(hud.mLevelCompleteMenu));
        EXPECT_EQ(GameConstants::currentCoinsInHand, 0);
        // Checking that the entry is absent is stricter than reading 0: it shows that the refused
        // win did not write the coins at all.
        EXPECT_FALSE(scene.engine.preferences().hasKey(SavedProgress::CoinsInHand));
    }
}

TEST(HUDLeaving, EachWayOutEndsTheInvisibilityAndHandsOverToTheLoadingScene) {
    // scene is the destination left in Current_Scene, and load is the trace of the loading scene
    // being fetched. Home and restart keep level 6 and differ only in destination; the next-level
    // way resets the level to 0, asks for the level selection and loads asynchronously.
    struct Case {
        const char* operation;
        const char* scene;
        const char* load;
        int levelAfter;
        bool levelSelection;
    };
    const Case cases[] = {
        {"Home", GameConstants::Home_Screen, "Loading sync", 6, false},
        {"RestartGame", GameConstants::Game_Play_Screen, "Loading sync", 6, false},
        {"NextLevel", GameConstants::Home_Screen, "Loading async", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        LevelScene scene(6);
        HUD& hud = scene.hud();
        scene.play();
        // The invisibility is switched on so that each way out has something to end; otherwise the
        // check after the press would pass without proving anything.
        scene.player()->showInvisiblePower();
        hud.ShowLevelCompleteDialog();
        scene.run(2.1);
        // Level 7 asks for a rating over the dialog, dimming it: answered first.
        ASSERT_TRUE(LevelScene::shown(hud.mRateUsMenu));
        ASSERT_TRUE(scene.press("HideCurrentDialog"));
        // Answering the prompt is wiped from the trace, so the single click and the single scene
        // load belong to the way out.
        LevelScene::clearTrace();
        ASSERT_TRUE(scene.press(c.operation));
        EXPECT_EQ(LevelScene::sounds(), std::vector<int>{0});
        EXPECT_FALSE(GameConstants::isPlayerUseInvisiblePower);
        EXPECT_EQ(GameConstants::currentGameState, -1);
        EXPECT_EQ(GameConstants::Current_Scene, c.scene);
        EXPECT_EQ(GameConstants::currentLevel, c.levelAfter);
        EXPECT_EQ(GameConstants::isShowLevelSelection, c.levelSelection);
        EXPECT_EQ(LevelScene::sceneLoads(), std::vector<std::string>{c.load});
    }
}

// Level 2 is another level whose complete dialog brings up the rating prompt. Rating removes the
// prompt alone and leaves the complete dialog beneath it open.
TEST(HUDRating, RatingHidesThePromptOpensTheRatingPageAndNeverAsksAgain) {
    LevelScene scene(2);
    HUD& hud = scene.hud();
    scene.play();
    hud.ShowLevelCompleteDialog();
    scene.run(2.1);
    ASSERT_TRUE(LevelScene::shown(hud.mRateUsMenu));
    LevelScene::clearTrace();
    ASSERT_TRUE(scene.press("RateUS"));
    EXPECT_FALSE(LevelScene::shown(hud.mRateUsMenu));
    EXPECT_TRUE(LevelScene::shown(hud.mLevelCompleteMenu));
    EXPECT_EQ(LevelScene::sounds(), std::vector<int>{0});
    int urls = 0;
    for (const TraceEvent& e : platform::engine().trace().events())
        if (e.kind == "url") {
            ++urls;
            EXPECT_EQ(e.data.value("url", ""), GameConstants::Rate_Us_URL);
        }
    // The address is compared inside the loop, which would pass with no such event at all; the
    // count makes sure the page was opened, and once only.
    EXPECT_EQ(urls, 1);
    // The stored 1 is the lasting record of the answer. The lookup defaults to 0, so a missing
    // entry fails, and the check on saves shows that the preferences were also written out.
    EXPECT_EQ(scene.engine.preferences().getInt(SavedProgress::RateUs, 0), 1);
    EXPECT_GE(scene.saves(), 1u);
}
