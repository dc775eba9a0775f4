// The action buttons of the in-play panel: the weapon steps for every set of owned weapons, spending
// the stored invisibility time, and the desktop keys that press the buttons.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hud/LevelTestScene.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/InputField.h"
#include "state/SavedProgress.h"

using namespace hud_test;

namespace {

using Steps = std::vector<std::pair<int, int>>;  // equipped before -> after one press

// One row of the table: the weapon numbers owned, then the steps expected from each starting
// weapon for the two buttons. A step reads {equipped before, equipped after}, with -1 for bare
// hands, so {2, -1} means a press with weapon 2 in hand leaves none.
struct Owned {
    std::vector<int> weapons;
    Steps next;
    Steps previous;
};

// Gives the picture expected on the hit button. Bare hands are -1, which can't index the array, so
// any negative number is sent to slot 3, "fist"; 0 to 2 index directly.
std::string sprite(int weapon) {
    const char* sprites[] = {"sword", "axe", "hammer", "fist"};
    return sprites[weapon < 0 ? 3 : weapon];
}

}  // namespace

TEST(HUDWeapons, EachPressStepsToTheNextOrPreviousOwnedWeaponOrBareHands) {
    const Owned table[] = {
        {{}, {{-1, -1}}, {{-1, -1}}},
        {{0}, {{-1, 0}, {0, -1}}, {{-1, 0}, {0, -1}}},
        {{1}, {{-1, 1}, {1, -1}}, {{-1, 1}, {1, -1}}},
        {{2}, {{-1, 2}, {2, -1}}, {{-1, 2}, {2, -1}}},
        {{0, 1}, {{-1, 0}, {0, 1}, {1, 0}}, {{-1, 1}, {1, 0}, {0, -1}}},
        {{0, 2}, {{-1, 0}, {0, 2}, {2, -1}}, {{-1, 2}, {2, 0}, {0, -1}}},
        {{1, 2}, {{-1, 1}, {1, 2}, {2, -1}}, {{-1, 2}, {2, 1}, {1, 2}}},
        {{0, 1, 2}, {{-1, 0}, {0, 1}, {1, 2}, {2, -1}}, {{-1, 2}, {2, 1}, {1, 0}, {0, -1}}},
    };
    for (const Owned& owned : table) {
        std::string name = "owned:";
        for (int w : owned.weapons) name += " " + std::to_string(w);
        SCOPED_TRACE(name);
        LevelScene scene(0);
        for (int w : owned.weapons) GameConstants::unlockedWeapons[static_cast<size_t>(w)] = true;
        HUD& hud = scene.hud();
        scene.play();
        // Both buttons are tried in the same scene. That works because every step sets its own
        // starting weapon, so no step relies on where the one before ended.
        for (const char* operation : {"ShowNextWeapon", "ShowPreviousWeapon"}) {
            const Steps& steps = std::string(operation) == "ShowNextWeapon" ? owned.next : owned.previous;
            Button* button = scene.engine.ui().findShownButton(operation);
            ASSERT_NE(button, nullptr);
            for (auto [before, after] : steps) {
                SCOPED_TRACE(std::string(operation) + " from " + std::to_string(before));
                GameConstants::currentWeapon = before;
                // The picture is set by hand along with the weapon, since writing the global alone
                // doesn't go through a button press. The sprite check below then compares against
                // a known starting picture.
                hud.mHitBtn->getComponent<Image>()->sprite = sprite(before);
                // Emptied just before the press, so the sound list below holds what this one press
                // played and nothing from earlier steps.
                LevelScene::clearTrace();
                ASSERT_TRUE(scene.press(operation));
                EXPECT_EQ(GameConstants::currentWeapon, after);
                EXPECT_EQ(hud.mHitBtn->getComponent<Image>()->sprite, sprite(after));
                EXPECT_EQ(LevelScene::sounds(), std::vector<int>{0});
                // Holds even for the row with no weapons, where the press goes from -1 to -1: it
                // still clicks and leaves the button usable.
                EXPECT_TRUE(button->interactable);
            }
        }
    }
}

TEST(HUDWeapons, TheNextWeaponWithoutAButtonEquipsAndTheExplorerDrawsIt) {
    LevelScene scene(0);
    GameConstants::unlockedWeapons[0] = true;
    HUD& hud = scene.hud();
    scene.play();
    // Called directly with a null button, so the step must not depend on having one. Weapon 0 is
    // the only one owned, so bare hands step to 0.
    hud.ShowNextWeapon(nullptr);
    EXPECT_EQ(GameConstants::currentWeapon, 0);
    EXPECT_EQ(hud.mHitBtn->getComponent<Image>()->sprite, "sword");
    // The weapon number and picture change within the call; the explorer is given a second of
    // frames to take the weapon in hand before its flag is checked.
    scene.run(1.0);
    EXPECT_TRUE(scene.player()->isWeaponAttached);
}

// Follows 50 stored seconds from the press to the end of the power. The press spends the whole
// store at once, and the bar then counts whole seconds up to 50, with a pause in the middle that
// must not count.
TEST(HUDInvisibility, SpendingTakesAllTheStoredTimeAndTheBarFillsOverTheUnpausedSeconds) {
    LevelScene scene(4);
    GameConstants::paidVisiblePowerTime = 50;
    HUD& hud = scene.hud();
    scene.play();
    ASSERT_TRUE(LevelScene::shown(hud.mVisblePowerBtn));
    EXPECT_FALSE(LevelScene::shown(hud.mPlayerVisibilityCounter));
    LevelScene::clearTrace();

    ASSERT_TRUE(scene.press("UseInvisiblePower"));
    EXPECT_EQ(LevelScene::sounds(), std::vector<int>{0});
    EXPECT_FALSE(LevelScene::shown(hud.mVisblePowerBtn));
    EXPECT_TRUE(LevelScene::shown(hud.mPlayerVisibilityCounter));
    EXPECT_EQ(GameConstants::paidVisiblePowerTime, 0);
    // The fallback of -1 tells a stored zero from a key that was never written.
    EXPECT_EQ(scene.engine.preferences().getInt(SavedProgress::PaidVisiblePowerTime, -1), 0);
    // Walks the trace in order: a save counts only once the new time has been set. A save before
    // the write would not keep the spent time on disk.
    bool stored = false, savedAfter = false;
    for (const TraceEvent& e : platform::engine().trace().events()) {
        if (e.kind == "pref_set" && e.data.value("key", "") == SavedProgress::PaidVisiblePowerTime)
            stored = true;
        if (e.kind == "pref_save" && stored) savedAfter = true;
    }
    EXPECT_TRUE(savedAfter);
    EXPECT_TRUE(GameConstants::isPlayerUseInvisiblePower);
    scene.frames(1);
    Slider& bar = *hud.getPlayerVisibilitySlider();
    EXPECT_FLOAT_EQ(bar.maxValue(), 50.f);
    EXPECT_FLOAT_EQ(bar.value(), 0.f);

    // The extra 0.05 carries the clock just past the tenth second, so the check doesn't fall on
    // the edge of a tick.
    scene.run(10.05);
    EXPECT_FLOAT_EQ(bar.value(), 10.f);
    ASSERT_TRUE(scene.press("PauseGame"));
    scene.run(5.0);
    EXPECT_FLOAT_EQ(bar.value(), 10.f);  // the power stands still while the level is paused
    ASSERT_TRUE(scene.press("ResumeGame"));
    // Counting unpaused time only, 10.05 + 39.5 is about 49.55 seconds, so the bar reads 49. The
    // next half second passes 50, which fills the bar and ends the power.
    scene.run(39.5);
    EXPECT_FLOAT_EQ(bar.value(), 49.f);
    scene.run(0.5);
    EXPECT_FLOAT_EQ(bar.value(), 50.f);
    EXPECT_FALSE(GameConstants::isPlayerUseInvisiblePower);
    EXPECT_TRUE(LevelScene::shown(hud.mPlayerVisibilityCounter));  // stays shown, full
}

TEST(HUDKeys, AKeyPressesItsShownButtonAndNothingElse) {
    LevelScene scene(0);
    GameConstants::unlockedWeapons[1] = true;
    HUD& hud = scene.hud();
    // Runs the level without closing the objectives, so their button is the one on screen and the
    // panel's own buttons are not.
    scene.run(1.1);
    scene.key(Key::Space);  // the jump button is not on screen yet
    EXPECT_FALSE(scene.player()->isJumping);
    scene.key(Key::Enter);  // the objectives' button
    EXPECT_TRUE(LevelScene::shown(hud.mHUDMenu));
    EXPECT_TRUE(LevelScene::shown(hud.mMap));

    // Only weapon 1 is owned, so the stops are -1 and 1: Digit2 equips it and Digit1 returns to
    // bare hands.
    scene.key(Key::Digit2);
    EXPECT_EQ(GameConstants::currentWeapon, 1);
    scene.key(Key::Digit1);
    EXPECT_EQ(GameConstants::currentWeapon, -1);
    scene.key(Key::Tab);
    EXPECT_FALSE(LevelScene::shown(hud.mMap));
    scene.key(Key::Digit3);  // no stored time: its button is hidden
    EXPECT_FALSE(GameConstants::isPlayerUseInvisiblePower);
    scene.key(Key::Space);
    EXPECT_TRUE(scene.player()->isJumping);

    // While a text field has the keys, they are its own.
    Object& field = scene.engine.ui().createElement("Field", &hud.object());
    InputField& input = field.addComponent<InputField>();
    scene.engine.ui().setFocus(&input);
    // The map is already hidden by the earlier Tab, and must still be hidden after this one goes
    // to the field.
    scene.key(Key::Tab);
    EXPECT_FALSE(LevelScene::shown(hud.mMap));
    // Focus is given up so that the keys below reach the buttons again.
    scene.engine.ui().setFocus(nullptr);

    // Behind the pause dialog the panel's buttons are gone, and Enter resumes.
    ASSERT_TRUE(scene.press("PauseGame"));
    scene.run(2.1);
    scene.key(Key::Tab);
    EXPECT_FALSE(LevelScene::shown(hud.mMap));
    scene.key(Key::Enter);  // resumes
    EXPECT_TRUE(LevelScene::shown(hud.mHUDMenu));
    EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Play);
}
