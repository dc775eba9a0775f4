// The gamepad plays a level as the keys do, and the keys are the player's own where rebound.
#include <gtest/gtest.h>

#include "hud/KeyboardShortcuts.h"
#include "hud/LevelTestScene.h"
#include "platform/input/TestPad.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Joystick.h"

namespace {

using namespace hud_test;

// X, the shoulders, A, Start and B, in a level, each pressing what its key (or the back key) presses.
TEST(GamepadInALevel, ItsButtonsPressWhatTheKeysPress) {
    LevelScene scene(0);
    GameConstants::unlockedWeapons[1] = true;
    HUD& hud = scene.hud();
    TestPad pad(scene.engine.input());
    auto press = [&](PadButton b) {
        pad.press(b);
        scene.frames(1);
    };
    scene.run(1.1);
    press(PadButton::A);  // the jump button is not on screen yet
    EXPECT_FALSE(scene.player()->isJumping);
    press(PadButton::X);  // the objectives' button, as Enter
    EXPECT_TRUE(LevelScene::shown(hud.mHUDMenu));

    press(PadButton::RightShoulder);
    EXPECT_EQ(GameConstants::currentWeapon, 1);
    press(PadButton::LeftShoulder);
    EXPECT_EQ(GameConstants::currentWeapon, -1);
    press(PadButton::A);
    EXPECT_TRUE(scene.player()->isJumping);

    // Start pauses and resumes; B is the back key, which pauses too.
    press(PadButton::Start);
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Paused);
    scene.run(2.1);
    press(PadButton::Start);
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Play);
    scene.run(1.0);
    press(PadButton::B);
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Paused);
}

// The left stick holds the shown joystick as the keys do: half-way out it walks, all the way it runs
// (past the rim), let go it is released; a wobble near the middle is nothing.
TEST(GamepadInALevel, TheLeftStickHoldsTheJoystick) {
    LevelScene scene(0);
    scene.play();
    TestPad pad(scene.engine.input());
    Joystick* stick = scene.engine.ui().shownJoystick();
    ASSERT_NE(stick, nullptr);

    pad.tilt({0.1f, 0.1f});
    scene.frames(1);
    EXPECT_FALSE(stick->held());
    pad.tilt({0.6f, 0});
    scene.frames(1);
    EXPECT_EQ(stick->holder(), Joystick::kKeyboard);
    EXPECT_GT(stick->horizontal(), 0.3f);
    EXPECT_FALSE(stick->atRim());
    pad.tilt({0, 1});
    scene.frames(1);
    EXPECT_GT(stick->vertical(), 0.99f);
    EXPECT_TRUE(stick->atRim());
    pad.tilt({0, 0});
    scene.frames(1);
    EXPECT_FALSE(stick->held());
    // Unplugged while held: let go.
    pad.tilt({1, 0});
    scene.frames(1);
    pad.unplug();
    scene.frames(1);
    EXPECT_FALSE(stick->held());
}

// A key rebound in the store is the action's key from the level's start; its old key does nothing.
TEST(ReboundKeys, TheChosenKeyPressesTheButtonAndTheDefaultNoLonger) {
    LevelScene scene(0);
    scene.engine.preferences().setInt(KeyboardShortcuts::preferenceKey("jump"), static_cast<int>(Key::J));
    ++KeyboardShortcuts::keysChanged;  // as the controls panel says it
    scene.play();
    scene.run(0.5);
    scene.key(Key::Space);
    EXPECT_FALSE(scene.player()->isJumping);
    scene.key(Key::J);
    EXPECT_TRUE(scene.player()->isJumping);
    // The key list reads the player's keys.
    for (const KeyboardShortcuts::Shortcut& s : KeyboardShortcuts::levelKeys()) {
        if (s.id == "jump") {
            EXPECT_EQ(s.key, Key::J);
        }
    }
}

}  // namespace

namespace {

// Where the front end can show the bot's winning run, the level-failed dialog has "Watch how": it
// asks for the level and explorer played; where it cannot, the dialog is as it was.
TEST(WatchHow, TheFailedDialogOffersTheBotsRunWhereTheFrontEndCanShowIt) {
    std::vector<std::pair<int, int>> asked;
    HUD::watchHow = [&](int level, int explorer) { asked.emplace_back(level, explorer); };
    {
        LevelScene scene(4, 1);
        scene.play();
        scene.hud().ShowLevelFailedDialog();
        scene.run(2.1);
        ASSERT_TRUE(scene.press("WatchHow")) << scene.press("WatchHow").reason;
        EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{4, 1}}));
        // The gamepad reaches it too: the d-pad's focus, then A.
        TestPad pad(scene.engine.input());
        Button* watch = scene.engine.ui().findShownButton("WatchHow");
        for (int i = 0; i < 3 && scene.engine.ui().padFocus() != watch; ++i) {
            pad.press(PadButton::Up);
            scene.frames(1);
        }
        ASSERT_EQ(scene.engine.ui().padFocus(), watch)
            << (scene.engine.ui().padFocus() ? scene.engine.ui().padFocus()->object().name() : "none");
        pad.press(PadButton::A);
        scene.frames(1);
        EXPECT_EQ(asked.size(), 2u);
    }
    HUD::watchHow = nullptr;
    LevelScene scene(4, 1);
    scene.play();
    scene.hud().ShowLevelFailedDialog();
    scene.run(2.1);
    EXPECT_EQ(scene.engine.ui().findShownButton("WatchHow"), nullptr);
    EXPECT_NE(scene.engine.ui().findShownButton("RestartGame"), nullptr);
}

}  // namespace
