// The controls panel: a key chosen for an action is saved and holds after a restart; a key another
// action has, or one the game keeps, is refused with a message; the defaults come back on reset.
#include <gtest/gtest.h>

#include <string>

#include "hud/KeyboardShortcuts.h"
#include "menu/ControlsPanel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

namespace {

using platform::Key;

std::string saveDir(const std::string& name) {
    return testing::TempDir() + "controls_" + std::to_string(getpid()) + "_" + name;
}

Key keyOf(const std::string& id) {
    for (const KeyboardShortcuts::Shortcut& s : KeyboardShortcuts::levelKeys())
        if (s.id == id) return s.key;
    return Key::Unknown;
}

TEST(ControlsPanel, RefusesAKeyAnotherActionHasOrTheGameKeeps) {
    platform::Engine engine;
    platform::PreferenceStore& store = engine.preferences();
    const struct {
        const char* id;
        Key key;
        const char* message;
    } refused[] = {
        {"jump", Key::Enter, "Enter is already Attack"}, {"map", Key::Digit1, "1 is already Previous weapon"},
        {"attack", Key::W, "W steers the explorer"},     {"attack", Key::Left, "Left steers the explorer"},
        {"jump", Key::Escape, "Escape is the back key"}, {"jump", Key::M, "M mutes the sound"},
        {"flying", Key::J, "no action \"flying\""},
    };
    for (const auto& c : refused) {
        std::string message;
        EXPECT_FALSE(ControlsPanel::bind(store, c.id, c.key, message)) << c.id;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    EXPECT_TRUE(store.values().empty());
    // A key given away and taken back is free again.
    std::string message;
    ASSERT_TRUE(ControlsPanel::bind(store, "jump", Key::J, message)) << message;
    EXPECT_EQ(message, "Jump is now J");
    EXPECT_FALSE(ControlsPanel::bind(store, "map", Key::J, message));
    EXPECT_TRUE(ControlsPanel::bind(store, "map", Key::Space, message)) << message;
    EXPECT_EQ(keyOf("map"), Key::Space);
    // Its own key again is no conflict.
    EXPECT_TRUE(ControlsPanel::bind(store, "jump", Key::J, message)) << message;
}

TEST(ControlsPanel, AChosenKeyHoldsAfterARestartUntilReset) {
    const std::string dir = saveDir("restart");
    platform::Log::setQuiet(true);
    {
        platform::Engine engine;
        ASSERT_TRUE(engine.preferences().open(dir));
        std::string message;
        ASSERT_TRUE(ControlsPanel::bind(engine.preferences(), "attack", Key::K, message)) << message;
    }
    {
        platform::Engine engine;
        ASSERT_TRUE(engine.preferences().open(dir));
        EXPECT_EQ(keyOf("attack"), Key::K);
        ControlsPanel::resetToDefaults(engine.preferences());
        EXPECT_EQ(keyOf("attack"), Key::Enter);
    }
    {
        platform::Engine engine;
        ASSERT_TRUE(engine.preferences().open(dir));
        EXPECT_EQ(keyOf("attack"), Key::Enter);
    }
    platform::Log::setQuiet(false);
}

// As a player does it: the action's button, then the key; the button shows the key, the line says it.
TEST(ControlsPanel, ItsButtonWaitsForTheNextKey) {
    platform::Engine engine;
    ControlsPanel& panel = ControlsPanel::open(engine);
    EXPECT_EQ(&ControlsPanel::open(engine), &panel);  // one at a time
    engine.frame(1.0 / 60);
    ASSERT_TRUE(engine.ui().press(ControlsPanel::kRebind, "invisibility"));
    EXPECT_EQ(panel.waitingFor(), "invisibility");
    engine.input().keyDown(Key::V);
    engine.input().keyUp(Key::V);
    engine.frame(1.0 / 60);
    EXPECT_EQ(panel.waitingFor(), "");
    EXPECT_EQ(panel.message(), "Use invisibility is now V");
    EXPECT_EQ(keyOf("invisibility"), Key::V);
    platform::Text* caption = engine.ui().findText("Caption");
    ASSERT_NE(caption, nullptr);
    platform::Button* button = engine.ui().findButton("invisibility");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->object().findChild("Caption")->getComponent<platform::Text>()->text, "V");

    ASSERT_TRUE(engine.ui().press(ControlsPanel::kReset));
    EXPECT_EQ(keyOf("invisibility"), Key::Digit3);
    ASSERT_TRUE(engine.ui().press(ControlsPanel::kHide));
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.find(ControlsPanel::kRootName), nullptr);
}

// Reads the back key as the home scene and the level do.
class BackKeyReader : public platform::ComponentOf<BackKeyReader> {
  public:
    int seen = 0;
    BackKeyReader() { setTicks(platform::tick::kUpdate); }
    void update() override { seen += engine().input().backKeyDown() ? 1 : 0; }
};

// The back key is the panel's while it is open: it keeps the key waited for as it was, then closes
// the panel, and the scene below (which would quit the game from home) never sees it.
TEST(ControlsPanel, TheBackKeyIsThePanelsWhileItIsOpen) {
    platform::Engine engine;
    auto& below = engine.createObject("Home").addComponent<BackKeyReader>();
    ControlsPanel& panel = ControlsPanel::open(engine);
    engine.frame(1.0 / 60);
    auto back = [&] {
        engine.input().keyDown(Key::Escape);
        engine.input().keyUp(Key::Escape);
        engine.frame(1.0 / 60);
    };
    ASSERT_TRUE(engine.ui().press(ControlsPanel::kRebind, "jump"));
    back();
    EXPECT_EQ(panel.waitingFor(), "");
    EXPECT_EQ(keyOf("jump"), Key::Space);
    ASSERT_NE(engine.find(ControlsPanel::kRootName), nullptr);
    back();
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.find(ControlsPanel::kRootName), nullptr);
    EXPECT_EQ(below.seen, 0);
    back();
    EXPECT_EQ(below.seen, 1);
}

}  // namespace
