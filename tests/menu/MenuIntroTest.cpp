// The home scene's two timed sequences: the intro in which the explorers appear, and the chosen
// explorer's three strikes before the level grid opens, timed on 1 ms frames.
#include <gtest/gtest.h>

#include <vector>

#include "menu/MenuTestScene.h"

using namespace menu_test;

namespace {

// The fixture's default frame is 20 ms; stepping by 1 ms lets these tests pin an event to within a
// few milliseconds.
constexpr double kFine = 0.001;
constexpr double kSlack = 0.004;  // each wait ends in the first 1 ms frame that reaches it

// Gives the time of the first music event in the trace, or -1 if there is none. The intro tests
// count from this moment, so they check for the -1 or would measure from a meaningless start.
double musicTime() {
    for (const TraceEvent& e : platform::engine().trace().events())
        if (e.kind == "music") return e.time;
    return -1;
}

bool modelsShown(MenuScene& scene) {
    return scene.players[0]->child(0)->activeSelf() && scene.players[1]->child(0)->activeSelf();
}

}  // namespace

TEST(MenuIntro, TheExplorersAppearThenTheMainMenuOpens) {
    MenuScene scene;
    scene.build();
    scene.frames(1, kFine);
    const double t0 = musicTime();
    ASSERT_GE(t0, 0);
    EXPECT_FALSE(modelsShown(scene));
    // Takes off the time already gone since the music, so the clock stops near t0 + 0.746. The
    // next run adds 0.008, and the models must appear between those two points.
    scene.run(0.75 - kSlack - (scene.now() - t0), kFine);
    EXPECT_EQ(MenuScene::soundTimes(26).size(), 1u);
    EXPECT_NEAR(MenuScene::soundTimes(26)[0], t0 + 0.5, kSlack);
    EXPECT_FALSE(modelsShown(scene));
    scene.run(2 * kSlack, kFine);
    EXPECT_TRUE(modelsShown(scene));
    EXPECT_TRUE(scene.animation(0).isPlaying("Keth_Idle"));
    // From about t0 + 0.754 this reaches about 1.742, and the following 0.008 about 1.750; the
    // main menu has to open inside that gap.
    scene.run(1.0 - 3 * kSlack, kFine);
    EXPECT_FALSE(scene.shown(scene.menu->mMainMenu));
    scene.run(2 * kSlack, kFine);
    EXPECT_TRUE(scene.shown(scene.menu->mMainMenu));
    EXPECT_FALSE(scene.shown(scene.menu->mLevelSelectionMenu));
    EXPECT_FALSE(scene.camera->isMainMenu);  // the aim point stays where the scene put it
}

TEST(MenuIntro, ComingBackForTheNextLevelSkipsTheMainMenuForTheCurrentExplorersCombo) {
    MenuScene scene;
    // Both shared values are set before build(), whose last step activates the canvas that carries
    // the menu.
    GameConstants::isShowLevelSelection = true;
    GameConstants::currentPlayer = 1;
    scene.build();
    scene.frames(1, kFine);
    const double t0 = musicTime();
    // Checks after every frame, because a main menu that flashed up briefly would be missed by a
    // look at the end. The panel is built active, so it must also have been hidden by the first
    // frame checked.
    while (scene.now() < t0 + 4.0) {
        scene.frames(1, kFine);
        ASSERT_FALSE(scene.shown(scene.menu->mMainMenu)) << "at " << scene.now() - t0;
    }
    // The request to go straight to the levels is used up once served, while the chosen explorer
    // is kept.
    EXPECT_FALSE(GameConstants::isShowLevelSelection);
    EXPECT_EQ(GameConstants::currentPlayer, 1);
    ASSERT_FALSE(MenuScene::soundTimes(5).empty());
    EXPECT_NEAR(MenuScene::soundTimes(5)[0], t0 + 1.75, kSlack);
    EXPECT_TRUE(scene.shown(scene.menu->mLevelSelectionMenu));
    EXPECT_TRUE(scene.gridPages[0]->activeSelf());
    EXPECT_FALSE(scene.shown(scene.menu->mProfileMenu));
    // The camera went to the woman.
    EXPECT_LT(glm::length(scene.aim->position() - scene.camera->targetFemale->position()), 0.011f);
}

TEST(MenuCombo, ThreeStrikesOpenTheGridOnPageZeroAndEndInTheIdleLoopEveryTime) {
    MenuScene scene;
    scene.build();
    scene.toMainMenu();
    scene.menu->Play();
    scene.menu->SetProfile(1);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The player left the grid on its second page.
        scene.gridPages[0]->setActive(false);
        scene.gridPages[1]->setActive(true);
        MenuScene::clearTrace();
        const double t0 = scene.now();
        scene.menu->PlayerSelected();
        EXPECT_FALSE(scene.shown(scene.menu->mProfileMenu));
        EXPECT_TRUE(scene.animation(1).isPlaying("Unarmed_Attack_A"));
        EXPECT_FALSE(scene.animation(0).isPlaying("Unarmed_Attack_A"));

        // The strikes come 0.583 s apart, so the third falls at 2 x 0.583 = 1.166. The checks at
        // about 1.162 and 1.170 enclose both that strike and the opening of the grid.
        scene.run(1.166 - kSlack, kFine);
        EXPECT_TRUE(scene.animation(1).isPlaying("Unarmed_Attack_B"));
        EXPECT_FALSE(scene.animation(1).isPlaying("Unarmed_Attack_C"));
        EXPECT_FALSE(scene.shown(scene.menu->mLevelSelectionMenu));
        scene.run(2 * kSlack, kFine);
        EXPECT_TRUE(scene.animation(1).isPlaying("Unarmed_Attack_C"));
        EXPECT_TRUE(scene.shown(scene.menu->mLevelSelectionMenu));
        EXPECT_TRUE(scene.gridPages[0]->activeSelf());
        EXPECT_FALSE(scene.gridPages[1]->activeSelf());

        scene.run(0.759 - 3 * kSlack, kFine);
        EXPECT_FALSE(scene.animation(1).isPlaying("Keth_Idle"));
        scene.run(2 * kSlack, kFine);
        EXPECT_TRUE(scene.animation(1).isPlaying("Keth_Idle"));

        const std::vector<double> punches = MenuScene::soundTimes(5), last = MenuScene::soundTimes(6);
        ASSERT_EQ(punches.size(), 2u);
        ASSERT_EQ(last.size(), 1u);
        // The tolerance is far below one frame because the first strike sounds inside
        // PlayerSelected() itself.
        EXPECT_NEAR(punches[0], t0, 1e-9);
        EXPECT_NEAR(punches[1], t0 + 0.583, kSlack);
        EXPECT_NEAR(last[0], t0 + 1.166, kSlack);

        scene.run(0.5);
        scene.menu->BackFromLevelSelection();
    }
}
