// What the interface tells the player beyond the game's fixed texts: why a level was lost, why the
// weapon keys did nothing, what the wheel paid, the level's name with its objectives, the purses on
// the home scene, and the sound switches that home and pause share.
#include <gtest/gtest.h>

#include <string>

#include "hud/LevelTestScene.h"
#include "hud/Toast.h"
#include "menu/MainMenu.h"
#include "menu/SoundSettings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/prefs/PreferenceStore.h"
#include "scenes/HomeScene.h"
#include "scenes/WheelPanel.h"
#include "state/LevelLoader.h"
#include "state/SavedProgress.h"
#include "store/FortuneWheelManager.h"

using namespace hud_test;

namespace {

// Gives the first text found under the object called `name`. The three outcomes stay apart:
// "(hidden)" for an object that is missing or has an inactive parent, "(no text)" for one without
// a Text, and "" for a label that is on screen but blank. A test that expects "" therefore also
// proves that the label is showing.
std::string shownText(platform::Engine& engine, const char* name) {
    Object* o = engine.find(name);
    if (!o || !o->activeInHierarchy()) return "(hidden)";
    auto* t = o->getComponentInChildren<platform::Text>();
    return t ? t->text : "(no text)";
}

}  // namespace

TEST(InterfaceFeedback, TheLevelFailedDialogSaysWhy) {
    struct Case {
        const char* name;
        int health, fuel;
        const char* reason;
        const char* icon;
    };
    // The third row fixes the precedence: with health and fuel both at 0, the lost health is named
    // and not the torch.
    const Case cases[] = {
        {"torch out", 40, 0, HUD::kTorchBurntOut, "torch"},
        {"struck down", 0, 25, HUD::kHealthRanOut, "heart"},
        {"both at once", 0, 0, HUD::kHealthRanOut, "heart"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene per case, so the dialog and the values set for one case don't carry over
        // into the next.
        LevelScene scene(0);
        HUD& hud = scene.hud();
        scene.play();
        // Both values are set after play() and just before the dialog is requested, so the reason
        // has to come from this case's numbers.
        scene.player()->mPlayerHealth = c.health;
        scene.player()->mPlayerTorchFuel = c.fuel;
        hud.ShowLevelFailedDialog();
        scene.run(2.1);
        ASSERT_TRUE(LevelScene::shown(hud.mLevelFailMenu));
        EXPECT_EQ(LevelScene::textOf(hud.mLevelFailReason), c.reason);
        EXPECT_EQ(hud.mLevelFailReasonIcon->getComponent<platform::Image>()->sprite, c.icon);
    }
}

TEST(InterfaceFeedback, WeaponKeysWithNoWeaponOwnedSayWhyAndTheToastGoes) {
    LevelScene scene(0);
    HUD& hud = scene.hud();
    scene.play();
    Object& toast = hud.mToast->object();
    // The toast must start inactive, or the check after the key press would prove nothing.
    EXPECT_FALSE(toast.activeSelf());
    scene.key(platform::Key::Digit2);
    EXPECT_TRUE(toast.activeSelf());
    EXPECT_EQ(toast.getComponentInChildren<platform::Text>()->text, HUD::kNoWeaponYet);
    // -1 is bare hands: the refused key leaves the selection as it was.
    EXPECT_EQ(GameConstants::currentWeapon, -1);
    // The extra 0.1 s takes the run past the toast's full time.
    scene.run(Toast::kSeconds + 0.1);
    EXPECT_FALSE(toast.activeSelf());

    // With a weapon the key steps to it and nothing is said.
    GameConstants::unlockedWeapons[0] = true;
    scene.key(platform::Key::Digit1);
    EXPECT_EQ(GameConstants::currentWeapon, 0);
    // The earlier toast has already gone, so an active one here could only come from this second
    // key press.
    EXPECT_FALSE(toast.activeSelf());
}

TEST(InterfaceFeedback, TheWheelSaysWhatItPaidOnceItStops) {
    // Every stop angle of the wheel, and 0 (the remainder of a full turn), which reads as 360.
    const std::pair<float, const char*> stops[] = {{45, "A reward video: watch it for 100 coins"},
                                                   {90, "You won 5 gems!"},
                                                   {135, "A reward video: watch it for 100 coins"},
                                                   {180, "A reward video: watch it for 100 coins"},
                                                   {225, "No luck this time"},
                                                   {270, "A reward video: watch it for 100 coins"},
                                                   {315, "You won 500 coins!"},
                                                   {360, "No luck this time"},
                                                   {0, "No luck this time"}};
    // The texts are checked for each angle directly, because the turn below ends on just one of
    // them.
    for (const auto& [angle, text] : stops) EXPECT_EQ(WheelPanel::resultText(angle), text) << angle;

    LevelScene scene(0);
    HUD& hud = scene.hud();
    scene.play();
    hud.ShowSpinMenu();
    scene.frames(1);
    FortuneWheelManager& wheel = *hud.spinMenu->getComponent<FortuneWheelManager>();
    const std::string before = shownText(scene.engine, "Result");
    EXPECT_EQ(before, "");
    // The purse is filled before the turn is requested. If the wheel did not start, the test ends
    // at the assertion, since the later checks need a wheel that has turned.
    GameConstants::currentCoinsInHand = 1000;
    wheel.TurnWheel();
    ASSERT_TRUE(wheel._isStarted);
    scene.run(2);
    EXPECT_EQ(shownText(scene.engine, "Result"), "") << "nothing is said while it turns";
    scene.run(2.2);
    // The wheel keeps its angle as zero or negative, while resultText takes it positive: a
    // _startAngle of -90 asks for the text of 90, "You won 5 gems!". Taking the expected text from
    // the final angle lets the check hold wherever the wheel stops.
    EXPECT_EQ(shownText(scene.engine, "Result"), WheelPanel::resultText(-wheel._startAngle));
    // The sector under the pointer reads upright: its turn and the wheel's add up to a whole number of turns.
    const float wheelTurn = glm::degrees(glm::eulerAngles(wheel.Circle->localRotation()).z);
    for (Object* sector : wheel.Circle->children()) {
        // Sectors are named by their angle, from Sector45 up to Sector360. A final angle of 0 has
        // no sector of its own name, so it is looked up as 360.
        if (sector->name() !=
            "Sector" + std::to_string(static_cast<int>(-wheel._startAngle == 0 ? 360 : -wheel._startAngle)))
            continue;
        const float own = glm::degrees(glm::eulerAngles(sector->localRotation()).z);
        // Euler angles can differ by a full turn for the same pose, so the sum is folded to the
        // nearest multiple of 360 before comparing: 180 + 180 gives 0, and 359.8 gives -0.2, which
        // is within the half degree allowed.
        EXPECT_NEAR(std::remainder(own + wheelTurn, 360.f), 0.f, 0.5f);
    }
}

TEST(InterfaceFeedback, TheObjectivesNameTheLevel) {
    LevelScene scene(0);
    // play() is not called here: the objectives are already up 1.1 s after the level starts.
    scene.run(1.1);
    ASSERT_TRUE(LevelScene::shown(scene.hud().mObjectiveMenu));
    const std::string name = shownText(scene.engine, "LevelName");
    // Without this check, a blank label would match a level whose own name was blank.
    EXPECT_FALSE(name.empty());
    Object* loader = scene.engine.find("LevelLoader");
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(name, loader->getComponent<LevelLoader>()->levelsArray[0]->name());
}

TEST(InterfaceFeedback, TheSoundSwitchesAreOnePanelInPauseAndAtHomeWithTheControlsBelow) {
    // In the pause dialog.
    LevelScene scene(0);
    HUD& hud = scene.hud();
    scene.play();
    hud.PauseGame();
    scene.run(4.2);
    SoundSettings* settings = hud.mPauseMenu->getComponentInChildren<SoundSettings>();
    ASSERT_NE(settings, nullptr);
    // Row slots count from 0, so slot 2 is the third row.
    ASSERT_NE(settings->rowSlot(2), nullptr);
    ASSERT_EQ(settings->rowSlot(2)->childCount(), 1u) << "the third row holds the controls' button";
    EXPECT_EQ(settings->rowSlot(2)->child(0)->name(), "ControlsBtn");
    EXPECT_EQ(settings->musicValue->text, "ON");
    ASSERT_TRUE(scene.press("SwitchMusic"));
    EXPECT_EQ(settings->musicValue->text, "OFF");
    // The stored status is inverted: 1 means off and 0 means on. The default of -1 makes a key
    // that was never written fail the check.
    EXPECT_EQ(scene.engine.preferences().getInt(SavedProgress::MusicStatus, -1), 1);
    EXPECT_TRUE(scene.engine.audio().channelMuted(platform::AudioSource::Channel::Music));
    ASSERT_TRUE(scene.press("SwitchSound"));
    EXPECT_EQ(settings->soundValue->text, "OFF");
    EXPECT_TRUE(scene.engine.audio().channelMuted(platform::AudioSource::Channel::Effects));
    // A second press has to undo the first in both the label and the channel, not just switch off
    // again.
    ASSERT_TRUE(scene.press("SwitchMusic"));
    EXPECT_EQ(settings->musicValue->text, "ON");
    EXPECT_FALSE(scene.engine.audio().channelMuted(platform::AudioSource::Channel::Music));
}

TEST(InterfaceFeedback, HomeShowsThePursesAndTheSameSoundSwitches) {
    test_support::GameTestScene game({.frameTime = 1.0 / 60, .quietLog = true});
    // The preferences are written before the home scene is loaded, so what it shows must come from
    // stored values, as after a restart.
    game.engine.preferences().setInt(SavedProgress::SoundStatus, 1);  // left off last time
    game.engine.preferences().setInt(SavedProgress::CoinsInHand, 2500);
    game.engine.preferences().setInt(SavedProgress::GemsInHand, 7);
    HomeScene::registerWith(game.engine.scenes());
    game.engine.scenes().loadScene(GameConstants::Home_Screen);
    game.engine.scenes().endOfFrame();
    game.seconds(3);
    // The purse is shown with a thousands separator, so 2500 reads "2,500".
    EXPECT_EQ(shownText(game.engine, "CoinsInHand"), "2,500");
    EXPECT_EQ(shownText(game.engine, "GemsInHand"), "7");
    Object* dialog = HomeScene::mainMenu(game.engine)->mMainMenu->findChild("SettingsMenu");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->activeSelf());
    ASSERT_TRUE(game.engine.ui().press("ShowSettings").ok);
    game.frames(1);
    SoundSettings* settings = dialog->getComponentInChildren<SoundSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->object().activeInHierarchy());
    // The two rows differ on purpose: sound was stored as 1 above and reads OFF, while music was
    // not set here and reads ON. Rows wired to the wrong setting would show up.
    EXPECT_EQ(settings->soundValue->text, "OFF");
    EXPECT_EQ(settings->musicValue->text, "ON");
    EXPECT_NE(settings->rowSlot(2)->findChild("ControlsBtn"), nullptr) << "the controls' button below";
    ASSERT_TRUE(game.engine.ui().press("SwitchSound").ok);
    EXPECT_EQ(settings->soundValue->text, "ON");
    // Turning the sound back on writes 0 over the stored 1, so the change outlasts the dialog.
    EXPECT_EQ(game.engine.preferences().getInt(SavedProgress::SoundStatus, -1), 0);
    ASSERT_TRUE(game.engine.ui().press("HideSettings").ok);
    game.frames(1);
    EXPECT_FALSE(dialog->activeSelf());
}
