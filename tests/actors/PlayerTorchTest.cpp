// The torch and the invisibility power: one tick a second, dimming over the last two seconds, refuel
// and pause; the invisibility countdown, its pause, and two countdowns on one counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestScene.h"

using namespace player_test;

// Everything here is timed from the countdown's ticks: after frames(1) at t0 the n-th tick falls
// at t0 + n seconds. Stopping at 97.5 s lands between ticks, so 97 units are gone and 3 are left.
// The light then loses 0.2 every 0.1 s, and 3.8 / 0.2 = 19 steps take 1.9 s, so it is dark just
// before the 100th tick kills the explorer.
TEST(PlayerTorch, BurnsOneUnitPerSecondDimsAtTwoAndKillsAtZero) {
    PlayerScene scene;
    Explorer e = scene.explorer();  // level 0: full fuel 100
    scene.frames(1);
    const double t0 = scene.now();
    scene.run(97.5);
    EXPECT_EQ(e.player->mPlayerTorchFuel, 3);
    EXPECT_FALSE(e.player->isTorchLightDown);
    scene.run(0.51);  // the 98th tick
    EXPECT_EQ(e.player->mPlayerTorchFuel, 2);
    EXPECT_TRUE(e.player->isTorchLightDown);
    // The tick only starts the dimming: 0.01 s later the first step is still to come, so the light
    // keeps its full strength.
    EXPECT_FLOAT_EQ(e.light->intensity, 3.8f);
    scene.run(0.95);  // nine steps of 0.2 down
    EXPECT_NEAR(e.light->intensity, 2.0f, 1e-4f);
    scene.run(0.95);
    EXPECT_NEAR(e.light->intensity, 0.f, 1e-4f);
    EXPECT_TRUE(e.flame->activeSelf());
    EXPECT_FALSE(e.player->isDeath);
    // The remaining time is taken from the clock instead of a fixed 0.09 s, so rounding in the
    // earlier runs cannot push the end to the wrong side of the last tick.
    scene.run(t0 + 100.0 - scene.now());  // the 100th tick
    EXPECT_TRUE(e.player->isDeath);
    EXPECT_FALSE(e.flame->activeSelf());
    EXPECT_FALSE(e.torch->child(0)->activeSelf());
    EXPECT_FALSE(e.player->isTorchLightDown);
    EXPECT_EQ(e.player->mPlayerTorchFuel, 0);
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Failed);
    EXPECT_EQ(PlayerScene::count("ShowLevelFailedDialog"), 1);
    scene.run(5);  // the countdown has ended for good
    EXPECT_EQ(e.player->mPlayerTorchFuel, 0);
    EXPECT_EQ(PlayerScene::count("ShowLevelFailedDialog"), 1);
}

// With one unit left, the first tick after a second of walking kills the explorer. The trace is
// cleared after the joystick is dragged, and the whole sound list is compared in order, so any
// further sound request during or after the death would fail the test.
TEST(PlayerTorch, DyingOnTheMoveStopsTheFootsteps) {
    PlayerScene scene;
    Explorer e = scene.explorer();
    scene.frames(1);
    e.player->setPlayerTorchFuel(1);
    scene.joystick->drag({0, 50});
    PlayerScene::clearTrace();
    scene.run(1.0);
    EXPECT_TRUE(e.player->isDeath);
    EXPECT_EQ(PlayerScene::sounds(), (std::vector<int>{27, 9}));
}

// A state other than play holds the fuel but does not end the countdown. Each case gets its own
// scene, so the fuel starts at 100 again.
TEST(PlayerTorch, OnlyPlayBurnsTheFuel) {
    struct Case {
        int state;
        int fuelAfterFiveTicks;
    };
    const Case cases[] = {{GameConstants::Level_Play, 95},
                          {GameConstants::Level_Paused, 100},
                          {GameConstants::Level_Failed, 100},
                          {GameConstants::Level_Success, 100},
                          {-1, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        PlayerScene scene;
        Explorer e = scene.explorer();
        scene.frames(1);
        GameConstants::currentGameState = c.state;
        scene.run(5.01);
        EXPECT_EQ(e.player->mPlayerTorchFuel, c.fuelAfterFiveTicks);
        GameConstants::currentGameState = GameConstants::Level_Play;  // resumed: it burns again
        // The clock goes from 5.01 s to 7.01 s, which covers ticks 6 and 7: a paused torch goes
        // from 100 to 98, a burning one from 95 to 93.
        scene.run(2.0);
        EXPECT_EQ(e.player->mPlayerTorchFuel, c.fuelAfterFiveTicks - 2);
    }
}

TEST(PlayerTorch, RefuellingWhileDimmingRelightsAndEndsTheDimming) {
    PlayerScene scene;
    Explorer e = scene.explorer();
    scene.frames(1);
    e.player->setPlayerTorchFuel(3);
    scene.run(1.01);  // fuel 2: dimming starts
    ASSERT_TRUE(e.player->isTorchLightDown);
    // This ends 2.51 s after the first frame: the second tick has left 1 unit, and fifteen dimming
    // steps have brought the light from 3.8 to about 0.8.
    scene.run(1.5);  // fuel 1, light low
    ASSERT_EQ(e.player->mPlayerTorchFuel, 1);
    ASSERT_LT(e.light->intensity, 1.f);
    // No frame runs between the refuel and the checks below, so the setter itself must restore the
    // light and clear the flag.
    e.player->setPlayerTorchFuel(50);
    EXPECT_FLOAT_EQ(e.light->intensity, 3.8f);
    EXPECT_FALSE(e.player->isTorchLightDown);
    EXPECT_TRUE(e.flame->activeSelf());
    scene.run(3.0);  // the old dimming saw the refuel and ended without putting the flame out
    EXPECT_FLOAT_EQ(e.light->intensity, 3.8f);
    EXPECT_TRUE(e.flame->activeSelf());
    EXPECT_FALSE(e.player->isDeath);

    // A torch that has gone out is lit again.
    for (Object* child : e.torch->children()) child->setActive(false);
    e.player->setPlayerTorchFuel(20);
    EXPECT_TRUE(e.flame->activeSelf());
    EXPECT_TRUE(e.torch->child(0)->activeSelf());
}

// The tick burns first and then looks for exactly two units. In play 2 becomes 1 and the mark is
// missed; in pause nothing burns, so the fuel is still 2 and the dimming starts.
TEST(PlayerTorch, FuelSetToTwoDimsAtTheNextTickOnlyWhenItStaysTwo) {
    struct Case {
        int state;
        bool dims;
    };
    for (const Case& c : {Case{GameConstants::Level_Play, false}, Case{GameConstants::Level_Paused, true}}) {
        SCOPED_TRACE(c.state);
        PlayerScene scene;
        Explorer e = scene.explorer();
        scene.frames(1);
        GameConstants::currentGameState = c.state;
        e.player->setPlayerTorchFuel(2);
        scene.run(0.5);
        // Half a second in, no tick has come yet: setting the fuel to 2 does not start the dimming
        // by itself.
        EXPECT_FALSE(e.player->isTorchLightDown);
        scene.run(0.55);
        EXPECT_EQ(e.player->isTorchLightDown, c.dims);
    }
}

TEST(PlayerInvisibility, CountsDownInEveryStateButPause) {
    PlayerScene scene;
    Explorer e = scene.explorer();
    scene.frames(1);
    e.player->setVisibilityCounter(60);
    e.player->showInvisiblePower();
    EXPECT_TRUE(GameConstants::isPlayerUseInvisiblePower);
    for (const MaterialRef& m : e.body) {
        EXPECT_EQ(m->shaderName(), Material::kTransparentVertexColor);
        EXPECT_EQ(m->color, e.player->mColor);
    }
    scene.run(20.01);
    EXPECT_EQ(e.player->getVisibilityCounter(), 40);
    GameConstants::currentGameState = GameConstants::Level_Paused;  // 10 s of pause add 10 s
    scene.run(10.0);
    EXPECT_EQ(e.player->getVisibilityCounter(), 40);
    GameConstants::currentGameState = GameConstants::Level_Success;  // a won level does not stop it
    scene.run(20.0);
    EXPECT_EQ(e.player->getVisibilityCounter(), 20);
    GameConstants::currentGameState = GameConstants::Level_Failed;
    scene.run(19.0);
    EXPECT_EQ(e.player->getVisibilityCounter(), 1);
    EXPECT_TRUE(GameConstants::isPlayerUseInvisiblePower);
    scene.run(1.0);
    EXPECT_EQ(e.player->getVisibilityCounter(), 0);
    EXPECT_FALSE(GameConstants::isPlayerUseInvisiblePower);
    for (const MaterialRef& m : e.body) {
        EXPECT_EQ(m->shaderName(), Material::kDiffuse);
        EXPECT_EQ(m->color, e.player->mColor);  // the tint stays; the opaque shader ignores it
    }
}

// The second call does not replace the first countdown. Both take units from the one shared
// counter, so 15 units last about 7.5 s instead of 15.
TEST(PlayerInvisibility, ASecondPowerWhileInvisibleRunsASecondCountdown) {
    PlayerScene scene;
    Explorer e = scene.explorer();
    scene.frames(1);
    e.player->setVisibilityCounter(60);
    e.player->showInvisiblePower();
    scene.run(10.01);
    ASSERT_EQ(e.player->getVisibilityCounter(), 50);
    e.player->setVisibilityCounter(15);
    e.player->showInvisiblePower();
    scene.run(3.01);  // both countdowns tick: two a second
    EXPECT_EQ(e.player->getVisibilityCounter(), 9);
    scene.run(5.0);
    // Two countdowns share the last units, so the counter may step past zero; the test asks only
    // for zero or less.
    EXPECT_LE(e.player->getVisibilityCounter(), 0);
    EXPECT_FALSE(GameConstants::isPlayerUseInvisiblePower);
    scene.run(5.0);  // both have ended
    // The exact final value does not matter, only that it no longer moves, which shows that
    // neither countdown is still running.
    const int left = e.player->getVisibilityCounter();
    scene.run(3.0);
    EXPECT_EQ(e.player->getVisibilityCounter(), left);
}

TEST(PlayerInvisibility, WithoutBodyMaterialsItStillCountsDown) {
    PlayerScene scene;
    // Without materials the explorer's list of body parts stays empty, so there is nothing to
    // tint, yet the flag and the counter must behave as usual.
    Explorer e = scene.explorer({.materials = false});
    scene.frames(1);
    e.player->setVisibilityCounter(3);
    e.player->showInvisiblePower();
    EXPECT_TRUE(GameConstants::isPlayerUseInvisiblePower);
    scene.run(3.01);
    EXPECT_FALSE(GameConstants::isPlayerUseInvisiblePower);
    EXPECT_EQ(e.player->getVisibilityCounter(), 0);
}
