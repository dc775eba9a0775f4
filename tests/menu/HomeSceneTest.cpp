// The home scene as the game builds it: its fixed level grid, explorers, camera and links are wired to
// the menu, a player can go from the start-up scene through its buttons into a level and back out
// with the back key, and the store and the wheel open and sell from the main menu.
#include <gtest/gtest.h>

#include <string>

#include "menu/MainMenu.h"
#include "menu/MenuPlayerController.h"
#include "menu/SmoothFollowMainMenu.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/app/Application.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"
#include "scenes/HomeScene.h"
#include "scenes/StartupScene.h"
#include "state/GameConstants.h"
#include "state/SavedProgress.h"
#include "support/GameTestScene.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Game : test_support::GameTestScene {
    int loadingBuilds = 0;

    Game() : GameTestScene({.frameTime = kFrame, .quietLog = true}) {
        HomeScene::registerWith(engine.scenes());
        engine.scenes().registerScene(GameConstants::Loading_Screen, [this](SceneBuild& build) {
            ++loadingBuilds;
            build.engine().createObject("LoadingScreen");
        });
    }
    ~Game() { engine.trace().unwatch("GameConstants."); }
    void open(const char* scene) {
        engine.scenes().loadScene(scene);
        engine.scenes().endOfFrame();
    }
    void press(const char* operation, const char* button = "") {
        UiResult r = engine.ui().press(operation, button);
        ASSERT_TRUE(r.ok) << operation << " " << button << ": " << r.reason;
        frames(1);
    }
    void back() {
        engine.input().keyDown(Key::Escape);
        engine.input().keyUp(Key::Escape);
        frames(1);
    }
    MainMenu& menu() { return *HomeScene::mainMenu(engine); }
};

bool boundTo(const ObjectRef& object, const char* operation) {
    const Button* b = object ? object->getComponent<Button>() : nullptr;
    return b && b->boundTo(operation);
}

}  // namespace

TEST(HomeScene, TheGridExplorersCameraAndLinksKeepTheShapeTheMenuRelies) {
    Game game;
    game.open(GameConstants::Home_Screen);
    MainMenu& menu = game.menu();
    for (ObjectRef* panel : {&menu.mMainMenu, &menu.mProfileMenu, &menu.mLevelSelectionMenu, &menu.rateUsBtn,
                             &menu.subMenuBtn, &menu.mMaleActiveBtn, &menu.mFemaleActiveBtn})
        EXPECT_TRUE(*panel);
    ASSERT_NE(HomeScene::storePanels(game.engine), nullptr);

    Object* pages = menu.mLevelSelectionMenu->child(0);
    for (int level = 0; level < 30; ++level) {
        SCOPED_TRACE(level);
        Object* button =
            pages->child(static_cast<size_t>(level / 15))->child(0)->child(static_cast<size_t>(level % 15));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->name(), std::to_string(level));
        EXPECT_TRUE(boundTo(button, "LoadLevel"));
        ASSERT_NE(button->child(1), nullptr);
        EXPECT_TRUE(button->child(1)->activeSelf());  // locked as authored
        EXPECT_EQ(button->child(2) != nullptr, level == 0);
    }
    EXPECT_FALSE(pages->child(0)->child(0)->child(0)->child(2)->activeSelf());

    ASSERT_EQ(menu.players.size(), 2u);
    for (const ObjectRef& player : menu.players) {
        ASSERT_TRUE(player);
        Object* model = player->child(0);
        EXPECT_FALSE(model->activeSelf());  // shown by the intro
        auto* animation = model->getComponent<AnimationPlayer>();
        ASSERT_NE(animation, nullptr);
        for (const char* clip :
             {"Unarmed_Attack_A", "Unarmed_Attack_B", "Unarmed_Attack_C", "Keth_Idle", "Keth_Run"})
            EXPECT_TRUE(animation->hasClip(clip)) << clip;
        auto* runner = player->getComponent<MenuPlayerController>();
        ASSERT_NE(runner, nullptr);
        EXPECT_FALSE(runner->patrolWayPoints.empty());
    }

    SmoothFollowMainMenu* camera = game.engine.mainCamera()->object().getComponent<SmoothFollowMainMenu>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->target && camera->mMainTarget && camera->targetMale && camera->targetFemale);

    Object* links = menu.subMenuBtn->child(0);
    EXPECT_TRUE(boundTo(menu.subMenuBtn, "ShowSubMenu"));
    EXPECT_EQ(menu.subMenuBtnSprites.size(), 2u);
    for (const char* link : {"MoreGames", "RateUs", "PrivacyPolice"}) {
        bool found = false;
        for (Object* child : links->children()) found = found || boundTo(child, link);
        EXPECT_TRUE(found) << link;
    }
}

TEST(HomeScene, FromTheStartUpSceneThroughTheButtonsIntoALevelAndOutWithTheBackKey) {
    Game game;
    StartupScene::registerWith(game.engine.scenes());
    game.open(GameConstants::PlugIn_Screen);
    for (int i = 0; i < 30 && game.engine.scenes().activeSceneName() != GameConstants::Home_Screen; ++i)
        game.engine.frame(kFrame);
    ASSERT_EQ(game.engine.scenes().activeSceneName(), GameConstants::Home_Screen);
    MainMenu& menu = game.menu();
    game.run(2.0);

    // The choice: the woman, through the switch button shown while the man is chosen.
    game.press("Play");
    game.press("SetProfile");
    EXPECT_EQ(GameConstants::currentPlayer, 1);
    game.run(1.0);
    game.press("PlayerSelected");
    game.run(1.3);
    ASSERT_TRUE(menu.mLevelSelectionMenu->activeInHierarchy());

    // A fresh game: the second level is locked, the other page is a press away.
    game.press("LoadLevel", "1");
    EXPECT_EQ(GameConstants::currentLevel, 1);
    EXPECT_TRUE(menu.mLevelSelectionMenu->activeInHierarchy());
    game.press("showNextLevels");
    EXPECT_NE(game.engine.ui().findShownButton("LoadLevel", "20"), nullptr);
    EXPECT_EQ(game.engine.ui().findShownButton("LoadLevel", "0"), nullptr);
    game.press("showNextLevels");

    // Back and forth with the back key, then into the first level.
    game.back();
    EXPECT_TRUE(menu.mProfileMenu->activeInHierarchy());
    game.press("PlayerSelected");
    game.run(1.3);
    const Vec3 maleAt = menu.players[0]->position(), femaleAt = menu.players[1]->position();
    game.press("LoadLevel", "0");
    EXPECT_EQ(GameConstants::currentLevel, 0);
    EXPECT_TRUE(GameConstants::isGamePlayed);
    game.run(3.3);
    EXPECT_EQ(game.loadingBuilds, 0);
    EXPECT_GT(menu.players[1]->position().z, femaleAt.z + 8.f);  // off towards the doorway
    EXPECT_EQ(menu.players[0]->position(), maleAt);
    game.run(0.25);
    EXPECT_EQ(game.loadingBuilds, 1);
    EXPECT_EQ(GameConstants::Current_Scene, GameConstants::Game_Play_Screen);

    // The next visit: the sub-menu button is there, and on the main menu the back key quits.
    game.open(GameConstants::Home_Screen);
    game.run(2.0);
    EXPECT_TRUE(game.menu().subMenuBtn->activeInHierarchy());
    game.press("ShowSubMenu");
    game.back();
    EXPECT_TRUE(game.engine.application().quitRequested());
}

TEST(HomeScene, TheStoreSellsFromTheMainMenuAndItsShortageLeadsToTheWheelAndBack) {
    Game game;
    game.engine.preferences().setInt(SavedProgress::GemsInHand, 60);
    game.open(GameConstants::Home_Screen);
    game.run(2.0);
    MainMenu& menu = game.menu();
    auto shown = [](const ObjectRef& panel) { return panel && panel->activeInHierarchy(); };
    auto saved = [&game](const std::string& key) { return game.engine.preferences().getInt(key, -1); };

    game.press("ShowStoreDialog");
    EXPECT_TRUE(menu.isStoreOpened);
    EXPECT_TRUE(shown(menu.mStoreMenu));
    EXPECT_FALSE(shown(menu.mMainMenu));

    // A weapon for 5 gems, then 60 s of invisibility for 8: both in the shared state and in the save.
    game.press("ShowWeaponsDialog");
    game.run(0.6);
    game.press("AddWeaponOnGems", "0");
    EXPECT_TRUE(GameConstants::unlockedWeapons[0]);
    EXPECT_EQ(GameConstants::currentGemInHand, 55);
    EXPECT_EQ(saved(SavedProgress::weaponKey(0)), 1);
    EXPECT_EQ(saved(SavedProgress::GemsInHand), 55);
    game.press("HideCurrentDialog");
    EXPECT_TRUE(shown(menu.mStoreMenu));
    game.press("ShowInvisiblePowerDialog");
    game.run(0.6);
    game.press("AddVisiblePowerOnGems", "2");
    EXPECT_EQ(GameConstants::paidVisiblePowerTime, 60);
    EXPECT_EQ(GameConstants::currentGemInHand, 47);
    EXPECT_EQ(saved(SavedProgress::PaidVisiblePowerTime), 60);
    EXPECT_EQ(saved(SavedProgress::GemsInHand), 47);
    game.press("HideCurrentDialog");

    // The 300-gem weapon is out of reach: the shortage dialog, from there the wheel, and its close
    // returns to the store that is still open.
    game.press("ShowWeaponsDialog");
    game.run(0.6);
    game.press("AddWeaponOnGems", "2");
    EXPECT_FALSE(GameConstants::unlockedWeapons[2]);
    EXPECT_EQ(GameConstants::currentGemInHand, 47);
    EXPECT_TRUE(shown(menu.mNeedToBuyCoinsAndGemsDialog));
    game.run(0.6);
    game.press("ShowSpinMenu");
    EXPECT_TRUE(shown(menu.spinMenu));
    EXPECT_FALSE(shown(menu.mNeedToBuyCoinsAndGemsDialog));
    game.press("HideCurrentDialog");
    EXPECT_FALSE(shown(menu.spinMenu));
    EXPECT_TRUE(shown(menu.mStoreMenu));

    game.press("HideStore");
    EXPECT_FALSE(menu.isStoreOpened);
    EXPECT_FALSE(shown(menu.mStoreMenu));
    EXPECT_TRUE(shown(menu.mMainMenu));
}
