// The home scene's controller: the back key's rules, the level grid's locks, locked and unlocked level
// presses with the 3.5 s start, the choice of explorer, the links and the start-up of a later visit.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "menu/MenuTestScene.h"
#include "platform/app/Application.h"
#include "platform/prefs/PreferenceStore.h"
#include "state/SavedProgress.h"

using namespace menu_test;

namespace {

// The menu's panels by a short name, for the tables.
std::map<std::string, ObjectRef*> panels(MainMenu& m) {
    // The map sorts by key, so a walk over it goes convert, levels, main, power, profile,
    // shortage, store, weapons, wheel, whatever the order written here. The expected lists of the
    // back key table depend on that, so renaming a key can reorder them. The values point at the
    // menu's own references and hold only while the menu lives.
    return {{"main", &m.mMainMenu},
            {"profile", &m.mProfileMenu},
            {"levels", &m.mLevelSelectionMenu},
            {"store", &m.mStoreMenu},
            {"power", &m.mVisiblePowerMenu},
            {"weapons", &m.mWeaponsMenu},
            {"convert", &m.mConvertGemsIntoCoinsMenu},
            {"shortage", &m.mNeedToBuyCoinsAndGemsDialog},
            {"wheel", &m.spinMenu}};
}

std::vector<std::string> shownPanels(MenuScene& scene) {
    std::vector<std::string> out;
    for (auto& [name, ref] : panels(*scene.menu))
        if (scene.shown(*ref)) out.push_back(name);
    // The links are not an entry of panels(): they are the first child of the sub-menu button,
    // added last whatever else is shown.
    if (scene.shown(ObjectRef(scene.menu->subMenuBtn->child(0)))) out.push_back("links");
    return out;
}

// Puts the menu into a state directly, without the presses that lead there. Each name must be a
// key of panels() or "links", since operator[] would add a null pointer for an unknown one and the
// next step dereferences it.
void showOnly(MenuScene& scene, const std::vector<std::string>& names) {
    for (auto& [name, ref] : panels(*scene.menu)) (*ref)->setActive(false);
    for (const std::string& name : names) {
        if (name == "links") {
            // Both levels are switched on because a child of an inactive object stays hidden, and
            // on a first visit the button itself is off.
            scene.menu->subMenuBtn->setActive(true);
            scene.menu->subMenuBtn->child(0)->setActive(true);
        } else {
            (*panels(*scene.menu)[name])->setActive(true);
        }
    }
}

}  // namespace

TEST(MainMenuBackKey, ThePressIsHandledByTheFirstRuleThatMatches) {
    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> after;  // in the order panels() lists them, the links last
        bool quits;
        std::vector<int> sounds;
    };
    // Each row closes at most one panel and leaves the others alone: from shortage and wheel, the
    // shortage gives way to main while the wheel stays open. With main shown the press asks to
    // quit, plays nothing and changes no panel, even with the wheel or the links on top.
    const Case cases[] = {
        {{"store"}, {"main"}, false, {0}},
        {{"store", "weapons"}, {"main", "weapons"}, false, {0}},  // the store's rule comes first
        {{"power"}, {"main"}, false, {}},
        {{"weapons"}, {"main"}, false, {}},
        {{"convert"}, {"main"}, false, {}},
        {{"shortage"}, {"main"}, false, {}},
        {{"shortage", "wheel"}, {"main", "wheel"}, false, {}},
        {{"main"}, {"main"}, true, {}},
        {{"main", "wheel"}, {"main", "wheel"}, true, {}},
        {{"main", "links"}, {"main", "links"}, true, {}},
        {{"levels"}, {"profile"}, false, {0, 26}},
        {{"profile"}, {"main"}, false, {0}},
        {{}, {}, false, {}},  // the intro, a combo or the wait before a level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.before));
        // A new scene for each row, so that a quit request or a panel left open cannot carry over
        // into the next one.
        MenuScene scene;
        scene.build();
        scene.toMainMenu();
        showOnly(scene, c.before);
        // Cleared after the setup, so the sounds compared below come from the back key alone.
        MenuScene::clearTrace();
        scene.backKey();
        EXPECT_EQ(shownPanels(scene), c.after);
        EXPECT_EQ(scene.engine.application().quitRequested(), c.quits);
        EXPECT_EQ(MenuScene::sounds(), c.sounds);
    }
}

TEST(MainMenuBackKey, IsIgnoredThroughTheIntroTheComboAndTheWaitBeforeALevel) {
    MenuScene scene;
    // Level 2 has to be unlocked before the menu starts up, or the LoadLevel call further down
    // would start nothing and there would be no wait to test.
    scene.engine.preferences().setInt(SavedProgress::UnlockedLevel, 2);
    scene.build();
    // Presses the key again and again until the given time has passed; the loop ends only because
    // backKey() moves the scene's clock on. The 1e-9 keeps rounding in the summed frame times from
    // adding one more press. A failed ASSERT leaves this lambda only, not the test.
    auto pressBackThrough = [&](double seconds) {
        const double until = scene.now() + seconds;
        while (scene.now() < until - 1e-9) {
            scene.backKey();
            ASSERT_FALSE(scene.engine.application().quitRequested()) << "at " << scene.now();
        }
    };
    pressBackThrough(1.7);  // the intro; the main menu opens at 1.75 s
    // 1.7 s of presses and this 0.1 s make 1.8 s, just past the opening of the main menu. The last
    // press therefore falls before it opens, where the key would quit the game.
    scene.run(0.1);
    scene.menu->Play();
    scene.menu->PlayerSelected();
    pressBackThrough(1.1);  // the combo; the grid opens 1.166 s after it starts
    // Again a step over the edge: 1.1 + 0.1 = 1.2 s, past the 1.166 s at which the grid opens.
    scene.run(0.1);
    ASSERT_TRUE(scene.shown(scene.menu->mLevelSelectionMenu));
    scene.run(0.8);
    scene.menu->LoadLevel(scene.levelButtons[2]);
    // Stops 0.1 s short of the 3.5 s after which the loading scene opens, so the presses all fall
    // within the wait.
    pressBackThrough(3.4);
    // A press taken by the grid's rule would have opened the profile panel, one taken by a
    // dialog's rule the main menu.
    EXPECT_FALSE(scene.shown(scene.menu->mProfileMenu));
    EXPECT_FALSE(scene.shown(scene.menu->mMainMenu));
}

TEST(MainMenuGrid, UnlocksTheButtonsUpToTheStoredLevelAndMarksTheFirstPlay) {
    struct Case {
        int stored;
        int firstLocked;  // 30: none
        bool marker;
    };
    // A stored level n unlocks the buttons 0 to n, so the first locked one is n + 1. 14 and 15 lie
    // on either side of the change of page, 29 is the last level, and 40 is cut to 29, which
    // leaves none locked. The marker belongs to a stored 0 only.
    const Case cases[] = {{0, 1, true}, {14, 15, false}, {15, 16, false}, {29, 30, false}, {40, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        MenuScene scene;
        // Stored before build() because the menu reads its progress as it starts up; the single
        // frame below is enough for the locks to be set.
        scene.engine.preferences().setInt(SavedProgress::UnlockedLevel, c.stored);
        scene.build();
        scene.frames(1);
        EXPECT_EQ(GameConstants::unlockedLevel, std::min(c.stored, 29));  // past the last level: the last
        for (int level = 0; level < 30; ++level)
            EXPECT_EQ(scene.lockShown(level), level >= c.firstLocked) << level;
        EXPECT_EQ(scene.markerShown(), c.marker);
    }
}

TEST(MainMenuGrid, PageArrowsShowOnePageAtATime) {
    MenuScene scene;
    scene.build();
    scene.frames(1);
    const struct {
        // The last step asks for the page already shown: it has to stay, which tells choosing a
        // page from toggling between the two. The click is heard even then.
        int page;
        bool page0, page1;
    } steps[] = {{1, false, true}, {0, true, false}, {1, false, true}, {1, false, true}};
    for (const auto& s : steps) {
        MenuScene::clearTrace();
        scene.menu->showNextLevels(s.page);
        EXPECT_EQ(scene.gridPages[0]->activeSelf(), s.page0);
        EXPECT_EQ(scene.gridPages[1]->activeSelf(), s.page1);
        EXPECT_EQ(MenuScene::sounds(), std::vector<int>{0});
    }
}

TEST(MainMenuLevels, APressThatStartsNothingOnlyClicks) {
    struct Case {
        const char* name;
        int currentLevelAfter;
    };
    const Case cases[] = {
        {"5", 5},                          // locked: the index is kept
        {"3", 3},                          // the first locked one
        {"level", 2},                      // not a number: nothing changes
        {"", 2},      {"99999999999", 2},  // beyond an int
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuScene scene;
        // Levels 0 to 2 are open, which makes 3 the first locked one.
        scene.engine.preferences().setInt(SavedProgress::UnlockedLevel, 2);
        scene.build();
        scene.toMainMenu();
        scene.menu->Play();
        scene.menu->PlayerSelected();
        scene.run(1.5);
        // A known value to compare with: a name that gives no number must leave the 2, while a
        // locked level's number replaces it although nothing starts.
        GameConstants::currentLevel = 2;
        // LoadLevel takes the level from the name of the pressed object, so a bare object outside
        // the grid can stand in for a button with an odd name.
        Object& pressed = scene.engine.createObject(c.name);
        MenuScene::clearTrace();
        scene.menu->LoadLevel(&pressed);
        EXPECT_EQ(MenuScene::sounds(), std::vector<int>{0});
        EXPECT_EQ(GameConstants::currentLevel, c.currentLevelAfter);
        EXPECT_FALSE(GameConstants::isGamePlayed);
        EXPECT_TRUE(scene.shown(scene.menu->mLevelSelectionMenu));
        // Longer than the 3.5 s of a real start, so a start wrongly set going would have built the
        // loading scene by now.
        scene.run(4.0);
        EXPECT_EQ(scene.loadingBuilds, 0);
        EXPECT_FALSE(scene.players[0]->getComponent<NavAgent>()->hasPath());
    }
}

TEST(MainMenuLevels, AnUnlockedLevelRunsTheExplorerOffAndOpensTheLoadingScreenThreeAndAHalfSecondsLater) {
    MenuScene scene;
    scene.engine.preferences().setInt(SavedProgress::UnlockedLevel, 4);
    scene.build();
    scene.toMainMenu();
    scene.menu->Play();
    // Has to follow Play(), which sets the choice back to explorer 0.
    scene.menu->SetProfile(1);
    scene.menu->PlayerSelected();
    scene.run(2.0);
    const Vec3 maleAt = scene.players[0]->position(), femaleAt = scene.players[1]->position();

    MenuScene::clearTrace();
    scene.menu->LoadLevel(scene.levelButtons[4]);
    EXPECT_EQ(MenuScene::sounds(), (std::vector<int>{0, 16}));
    EXPECT_EQ(GameConstants::currentLevel, 4);
    EXPECT_TRUE(GameConstants::isGamePlayed);
    EXPECT_FALSE(scene.shown(scene.menu->mLevelSelectionMenu));
    // LoadLevel only raises this flag; the explorer's own update takes it down in the next frame
    // and begins the run. Hence one check before the frame and one after it.
    EXPECT_TRUE(scene.runner(1).isStartPatrolling);
    scene.frames(1);
    EXPECT_FALSE(scene.runner(1).isStartPatrolling);
    EXPECT_TRUE(scene.animation(1).isPlaying("Keth_Run"));
    EXPECT_FALSE(scene.animation(0).isPlaying("Keth_Run"));

    // With the frame already run this comes to 3.5 s less one frame, the last moment at which
    // nothing may have loaded. The single frame further down completes the 3.5 s, and the loading
    // scene is built within it.
    scene.run(3.5 - 2 * kFrame);
    EXPECT_EQ(scene.loadingBuilds, 0);
    EXPECT_NE(GameConstants::Current_Scene, GameConstants::Game_Play_Screen);
    EXPECT_GT(glm::length(scene.players[1]->position() - femaleAt), 3.f);
    EXPECT_EQ(scene.players[0]->position(), maleAt);
    scene.frames(1);
    EXPECT_EQ(GameConstants::Current_Scene, GameConstants::Game_Play_Screen);
    EXPECT_EQ(scene.loadingBuilds, 1);
    EXPECT_EQ(scene.engine.scenes().activeSceneName(), GameConstants::Loading_Screen);
}

TEST(MainMenuChoice, PlayAlwaysOpensOnTheManAndTheSwitchButtonsFollowTheChoice) {
    MenuScene scene;
    scene.build();
    scene.toMainMenu();
    GameConstants::currentPlayer = 1;  // the woman was played last time
    MenuScene::clearTrace();
    scene.menu->Play();
    EXPECT_EQ(GameConstants::currentPlayer, 0);
    EXPECT_TRUE(scene.shown(scene.menu->mProfileMenu));
    EXPECT_FALSE(scene.shown(scene.menu->mMainMenu));
    EXPECT_TRUE(scene.shown(scene.menu->mFemaleActiveBtn));
    EXPECT_FALSE(scene.shown(scene.menu->mMaleActiveBtn));
    EXPECT_TRUE(scene.camera->isMale);
    EXPECT_EQ(MenuScene::sounds(), std::vector<int>{0});

    // Only 1 counts as the woman. 7 is no explorer's index, yet it is stored as it is, while the
    // buttons and the camera treat it like 0. The button shown is the one for the explorer not
    // chosen.
    const struct {
        int chosen;
        bool femaleBtn, maleBtn, toFemale;
    } cases[] = {
        {1, false, true, true}, {0, true, false, false}, {7, true, false, false}, {1, false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Both flags are cleared so that the one found set below comes from this call and not from
        // the row before.
        scene.camera->isMale = scene.camera->isFemale = false;
        MenuScene::clearTrace();
        scene.menu->SetProfile(c.chosen);
        EXPECT_EQ(GameConstants::currentPlayer, c.chosen);
        EXPECT_EQ(scene.shown(scene.menu->mFemaleActiveBtn), c.femaleBtn);
        EXPECT_EQ(scene.shown(scene.menu->mMaleActiveBtn), c.maleBtn);
        EXPECT_EQ(scene.camera->isFemale, c.toFemale);
        EXPECT_EQ(scene.camera->isMale, !c.toFemale);
        EXPECT_TRUE(MenuScene::sounds().empty());
    }

    MenuScene::clearTrace();
    scene.menu->BackFromProfile();
    EXPECT_TRUE(scene.camera->isMainMenu);
    EXPECT_TRUE(scene.shown(scene.menu->mMainMenu));
    EXPECT_FALSE(scene.shown(scene.menu->mProfileMenu));
    EXPECT_EQ(MenuScene::sounds(), std::vector<int>{0});
}

TEST(MainMenuChoice, BackFromTheGridReturnsToTheChosenExplorer) {
    MenuScene scene;
    scene.build();
    scene.toMainMenu();
    scene.menu->Play();
    scene.menu->SetProfile(1);
    scene.menu->PlayerSelected();
    scene.run(2.0);
    // SetProfile(1) has already sent the camera to the woman; without clearing the flags the check
    // below would pass even if going back did not move it.
    scene.camera->isMale = scene.camera->isFemale = false;
    MenuScene::clearTrace();
    scene.menu->BackFromLevelSelection();
    EXPECT_FALSE(scene.shown(scene.menu->mLevelSelectionMenu));
    EXPECT_TRUE(scene.shown(scene.menu->mProfileMenu));
    EXPECT_EQ(MenuScene::sounds(), (std::vector<int>{0, 26}));
    // Going back keeps the choice, unlike Play(), which starts over with explorer 0.
    EXPECT_EQ(GameConstants::currentPlayer, 1);
    EXPECT_TRUE(scene.camera->isFemale);
    EXPECT_TRUE(scene.shown(scene.menu->mMaleActiveBtn));
}

TEST(MainMenuLinks, EachLinkClosesTheSubMenuAndOpensThroughTheApplication) {
    struct Case {
        void (MainMenu::*link)();
        const char* url;
        bool rates;
    };
    const Case cases[] = {
        {&MainMenu::MoreGames, GameConstants::More_Game_URL, false},
        {&MainMenu::RateUs, GameConstants::Rate_Us_URL, true},
        {&MainMenu::PrivacyPolice, GameConstants::Privacy_Policy_URL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        MenuScene scene;
        // Set before build(), because the sub-menu button is shown only once a level has been
        // played, and the links hang below it.
        GameConstants::isGamePlayed = true;
        scene.build();
        scene.toMainMenu();
        Object& toggle = *scene.menu->subMenuBtn;
        ASSERT_TRUE(toggle.activeInHierarchy());
        scene.menu->ShowSubMenu();
        EXPECT_TRUE(scene.menu->isSubMenuOpened);
        EXPECT_TRUE(toggle.child(0)->activeSelf());
        EXPECT_EQ(toggle.getComponent<Image>()->sprite, "circle");

        MenuScene::clearTrace();
        (scene.menu->*c.link)();
        EXPECT_EQ(scene.engine.application().recordedUrls(), std::vector<std::string>{c.url});
        // The trace was cleared after the sub-menu opened, so both clicks come from the one call
        // to the link.
        EXPECT_EQ(MenuScene::sounds(), (std::vector<int>{0, 0}));
        EXPECT_FALSE(scene.menu->isSubMenuOpened);
        EXPECT_FALSE(toggle.child(0)->activeSelf());
        EXPECT_EQ(toggle.getComponent<Image>()->sprite, "ring");
        // Rating alone leaves a mark: it stores 1, hides its button and saves. For the other two
        // links the default 0 also covers a key never written, and no save may happen.
        EXPECT_EQ(scene.engine.preferences().getInt(SavedProgress::RateUs, 0), c.rates ? 1 : 0);
        EXPECT_EQ(scene.menu->rateUsBtn->activeSelf(), !c.rates);
        EXPECT_EQ(scene.saves() > 0, c.rates);
    }
}

TEST(MainMenuLinks, ARatedGameHidesTheRatingButtonFromTheFirstFrame) {
    for (int rated : {0, 1}) {
        MenuScene scene;
        scene.engine.preferences().setInt(SavedProgress::RateUs, rated);
        scene.build();
        scene.frames(1);
        EXPECT_EQ(scene.menu->rateUsBtn->activeSelf(), rated == 0);
    }
}

TEST(MainMenuStartUp, LoadsTheProgressAndOnLaterVisitsShowsTheSubMenuButtonAndOneInterstitial) {
    for (bool played : {false, true}) {
        SCOPED_TRACE(played);
        MenuScene scene;
        // The ads manager has to exist before the menu starts up, since the interstitial is
        // requested during the start.
        AdsManager& ads = scene.engine.createObject("Ads").addComponent<AdsManager>();
        scene.engine.preferences().setInt(SavedProgress::CoinsInHand, 2500);
        GameConstants::isGamePlayed = played;
        const int before = ads.currentAdCounter;
        scene.build();
        scene.frames(1);
        EXPECT_EQ(MenuScene::ids("music"), std::vector<int>{0});
        EXPECT_EQ(GameConstants::currentCoinsInHand, 2500);
        EXPECT_EQ(scene.menu->subMenuBtn->activeSelf(), played);
        EXPECT_FALSE(scene.shown(scene.menu->mMainMenu));  // until the intro ends
        // One request: the rotation's first step shows a video (what follows a failure is the ads
        // manager's own business).
        int videoShows = 0;
        // Only show calls for the video placement count; other ad events in the trace are passed
        // over.
        for (const TraceEvent& e : platform::engine().trace().events())
            if (e.kind == "ad" && e.data.value("call", "") == "show" &&
                e.data.value("placement", "") == "video")
                ++videoShows;
        EXPECT_EQ(videoShows, played ? 1 : 0);
        // The rotation moves on only with a request: on a first visit the counter must still equal
        // its old value, on a later one it must differ.
        EXPECT_EQ(ads.currentAdCounter == before, !played);
    }
}
