// The screens as laid out for a desktop window and a phone held sideways, read through the interface
// snapshot's layout: nothing that matters lies under the banner strip, dialog texts stay inside their
// panel and clear of its buttons, the objectives read as phrases, the rating prompt sits at the
// screen's centre over a dim, and a weapon's picture turns inside its tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "hud/LevelTestScene.h"
#include "menu/MainMenu.h"
#include "platform/ads/AdNetworks.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/SimulatedAdScreen.h"
#include "platform/ui/UiSnapshot.h"
#include "presentation/ButtonAnimation.h"
#include "scenes/HomeScene.h"

using namespace hud_test;
using platform::ScreenRect;

namespace {

// Builds real scenes at fixed screen sizes, drives the interface into a given state and compares
// rectangles looked up by node path. The menu tests go through Home, the others through
// LevelScene; both let engine time pass before layoutOf is called. That call copies the rectangles
// into a map, so it has to come after the last step of time, or the checks would judge an earlier
// layout. The checks then read the map through at, and mostly compare with overlap and inside.
// Tests that cover several sizes build a new scene for each, so no open dialog carries over.
struct Screen {
    int width, height;
};
// The two shapes differ as well as the sizes: 1280/720 is about 1.78 and 844/390 about 2.16. A
// layout tuned to one ratio can therefore still fail at the other.
const Screen kScreens[] = {{1280, 720}, {844, 390}};

// Path -> where it lies, for everything shown.
std::map<std::string, ScreenRect> layoutOf(platform::Engine& engine) {
    // Keyed by full path, so two nodes sharing a path would leave only the later one here.
    std::map<std::string, ScreenRect> out;
    for (const auto& node : platform::UiSnapshot::layout(engine.ui())) {
        const auto& r = node["rect"];
        out[node["object"].get<std::string>()] = {r[0], r[1], r[2], r[3]};
    }
    return out;
}

// A missing path fails the test but does not stop it: the caller gets an all-zero rectangle and
// the remaining pieces are still checked. Later failures about the same path may only follow from
// that zero rectangle.
ScreenRect at(const std::map<std::string, ScreenRect>& layout, const std::string& path) {
    const auto it = layout.find(path);
    EXPECT_NE(it, layout.end()) << path << " is not shown";
    return it == layout.end() ? ScreenRect{} : it->second;
}

// The comparisons are strict, so rectangles that merely touch do not overlap: spans 0..10 and
// 10..20 fail the test 10 < 10. Both axes must overlap for the result to be true.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    // Half a unit of slack on each side: in an outer span of 0..100, an inner one of -0.4..100.4
    // passes and one starting at -0.6 does not.
    constexpr float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

// Requests the banner from the simulated ad screen, then runs one short frame so that a snapshot
// taken next comes after an engine update. The overlay must already have been created, as Home
// does.
void showBanner(platform::Engine& engine) {
    engine.adNetworks().screen().showBanner("placement", platform::BannerPosition::TopCenter);
    engine.frame(0.02);
}

// The home scene of the game at a screen size, with the banner up.
struct Home : test_support::GameTestScene {
    explicit Home(Screen screen) : GameTestScene({.frameTime = 1.0 / 60, .quietLog = true}) {
        // The size is set before the overlay and the scene are created, so both start out at the
        // size under test.
        engine.ui().setScreenSize(screen.width, screen.height);
        platform::AdOverlay::create(engine);
        HomeScene::registerWith(engine.scenes());
        // An empty builder stands for the loading screen, so a switch to that scene has something
        // registered but adds no objects.
        engine.scenes().registerScene(GameConstants::Loading_Screen, [](platform::SceneBuild&) {});
        engine.scenes().loadScene(GameConstants::Home_Screen);
        engine.scenes().endOfFrame();
        seconds(3);  // the intro has shown the main menu
        showBanner(engine);
    }
    // Dereferences the pointer without a check, so it is usable only while the home scene is
    // loaded.
    MainMenu& menu() { return *HomeScene::mainMenu(engine); }
};

}  // namespace

// Two sizes and five panels give ten separate Home scenes. The trace names the panel and the size,
// since the same piece path is checked at both sizes.
TEST(InterfaceLayout, NothingThatMattersLiesUnderTheBanner) {
    struct Panel {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; what they
        // need arrives as the argument.
        void (*open)(MainMenu&);
        std::vector<std::string> pieces;
    };
    const Panel panels[] = {
        {"main menu",
         [](MainMenu& m) { m.subMenuBtn->setActive(true); },
         {"MenuCanvas/MainMenuPanel/Title", "MenuCanvas/MainMenuPanel/Tagline",
          "MenuCanvas/MainMenuPanel/Totals", "MenuCanvas/MainMenuPanel/SettingsBtn",
          "MenuCanvas/MainMenuPanel/SubMenuBtn", "MenuCanvas/MainMenuPanel/PlayBtn"}},
        {"explorer choice",
         [](MainMenu& m) {
             // This panel takes the main menu's place, so the main menu is hidden first. The store
             // and wheel entries leave it shown and open on top. Objects are switched directly
             // instead of pressing buttons, so no time has to pass before the snapshot.
             m.mMainMenu->setActive(false);
             m.mProfileMenu->setActive(true);
         },
         {"MenuCanvas/ProfileMenu/Title", "MenuCanvas/ProfileMenu/BackBtn",
          "MenuCanvas/ProfileMenu/FemaleActiveBtn", "MenuCanvas/ProfileMenu/SelectBtn"}},
        {"level grid",
         [](MainMenu& m) {
             m.mMainMenu->setActive(false);
             m.mLevelSelectionMenu->setActive(true);
         },
         {"MenuCanvas/LevelSelectionMenu/Title", "MenuCanvas/LevelSelectionMenu/Pages/Page0/Grid"}},
        {"store",
         [](MainMenu& m) { m.mStoreMenu->setActive(true); },
         {"MenuCanvas/StorePanels/StoreMenu/Card/Title", "MenuCanvas/StorePanels/StoreMenu/Card/Close"}},
        {"wheel",
         [](MainMenu& m) { m.spinMenu->setActive(true); },
         {"MenuCanvas/StorePanels/SpinMenu/Card/WheelTitle", "MenuCanvas/StorePanels/SpinMenu/Card/Close",
          "MenuCanvas/StorePanels/SpinMenu/Card/Wheel/Pointer"}},
    };
    for (const Screen& screen : kScreens) {
        for (const Panel& panel : panels) {
            SCOPED_TRACE(std::string(panel.name) + " at " + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height));
            Home home(screen);
            panel.open(home.menu());
            const auto layout = layoutOf(home.engine);
            // The banner is found by the end of its path, so the test does not depend on which
            // parent it hangs from. Should several paths match, the last in map order is used.
            std::string bannerPath;
            for (const auto& [path, rect] : layout)
                if (path.ends_with("AdBanner")) bannerPath = path;
            // Fatal, because without a banner there is nothing to compare with and the lookup
            // below would throw.
            ASSERT_FALSE(bannerPath.empty());
            const ScreenRect banner = layout.at(bannerPath);
            for (const std::string& piece : panel.pieces)
                EXPECT_FALSE(overlap(at(layout, piece), banner)) << piece;
        }
    }
}

TEST(InterfaceLayout, DialogTextsStayInsideTheirPanelAndClearOfTheirButtons) {
    struct Dialog {
        const char* name;
        // Brings the dialog up from a fresh level. The loop runs a further 2.1 seconds afterwards,
        // so the pause dialog is measured 4.2 seconds after PauseGame.
        void (*open)(LevelScene&, HUD&);
        const char* panel;
        std::vector<std::string> texts;
        std::vector<std::string> buttons;
    };
    const Dialog dialogs[] = {
        {"objectives of level 30",
         [](LevelScene& s, HUD&) { s.run(1.1); },
         "HUD/ObjectiveMenu",
         {"HUD/ObjectiveMenu/Title", "HUD/ObjectiveMenu/LevelName", "HUD/ObjectiveMenu/Subtitle",
          "HUD/ObjectiveMenu/Objective1", "HUD/ObjectiveMenu/Objective2", "HUD/ObjectiveMenu/Objective3"},
         {"HUD/ObjectiveMenu/PlayBtn", "HUD/ObjectiveMenu/CloseBtn"}},
        {"pause",
         [](LevelScene& s, HUD& hud) {
             // Play has to begin before the pause; otherwise the level would still be at its
             // objectives dialog.
             s.play();
             hud.PauseGame();
             s.run(2.1);
         },
         "HUD/PauseMenu",
         {"HUD/PauseMenu/Title", "HUD/PauseMenu/SoundSettings", "HUD/PauseMenu/Keys"},
         {"HUD/PauseMenu/ResumeBtn", "HUD/PauseMenu/RestartBtn", "HUD/PauseMenu/HomeBtn"}},
        {"level failed",
         [](LevelScene& s, HUD& hud) {
             s.play();
             hud.ShowLevelFailedDialog();
             s.run(2.1);
         },
         "HUD/LevelFailMenu",
         {"HUD/LevelFailMenu/Title", "HUD/LevelFailMenu/Reason", "HUD/LevelFailMenu/Message"},
         {"HUD/LevelFailMenu/HomeBtn", "HUD/LevelFailMenu/RestartBtn"}},
    };
    for (const Screen& screen : kScreens) {
        for (const Dialog& d : dialogs) {
            SCOPED_TRACE(std::string(d.name) + " at " + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height));
            // Level indexes start at 0, so 29 is the level the table calls level 30. The screen
            // size is set after this scene is constructed, so the layout also has to follow a
            // change of size.
            LevelScene scene(29);
            scene.engine.ui().setScreenSize(screen.width, screen.height);
            HUD& hud = scene.hud();
            d.open(scene, hud);
            scene.run(2.1);  // the dialog has slid in
            const auto layout = layoutOf(scene.engine);
            const ScreenRect panel = at(layout, d.panel);
            const ScreenRect whole{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
            EXPECT_TRUE(inside(panel, whole)) << "the dialog fits the screen";
            for (const std::string& text : d.texts) {
                const ScreenRect t = at(layout, text);
                EXPECT_TRUE(inside(t, panel)) << text;
                for (const std::string& button : d.buttons)
                    EXPECT_FALSE(overlap(t, at(layout, button))) << text;
                // Comparing the paths as strings visits each pair once and never a text with
                // itself: the six objective texts give 15 pairs. LevelName sorts before Title, so
                // that pair is checked while text is LevelName.
                for (const std::string& other : d.texts)
                    if (other > text) {
                        EXPECT_FALSE(overlap(t, at(layout, other))) << text << " / " << other;
                    }
            }
        }
    }
}

TEST(InterfaceLayout, EachObjectiveFollowsItsWordAsOnePhrase) {
    LevelScene scene(29);
    scene.run(1.1);
    const auto layout = layoutOf(scene.engine);
    for (const char* n : {"1", "2", "3"}) {
        SCOPED_TRACE(n);
        const ScreenRect word = at(layout, std::string("HUD/ObjectiveMenu/ObjectiveWord") + n);
        const ScreenRect line = at(layout, std::string("HUD/ObjectiveMenu/Objective") + n);
        // The word hugs the start of a box no wider than it: no room for a gap inside the box.
        const auto& text =
            *scene.engine.find("ObjectiveWord" + std::string(n))->getComponent<platform::Text>();
        EXPECT_EQ(text.alignment, platform::TextAlign::MiddleLeft);
        // The bound grows with font size and length: ten characters at size 20 allow 0.72 * 20 *
        // 10 + 4 = 148. Without it, a wide box with left-aligned text could show a large gap that
        // the rectangle distance below would not reveal.
        EXPECT_LE(word.width, 0.72f * text.fontSize * static_cast<float>(text.text.size()) + 4);
        // Measured from the right edge of the word's box to the left edge of the objective: a word
        // at 100 with width 80 and an objective at 188 give 8, within the accepted 0 to 12.
        const float gap = line.x - (word.x + word.width);
        EXPECT_GE(gap, 0.f);
        EXPECT_LE(gap, 12.f) << "about a space between the word and its objective";
        // Centres are compared rather than tops, so boxes of different heights still count as one
        // line.
        EXPECT_NEAR(word.center().y, line.center().y, 0.5f);
    }
}

TEST(InterfaceLayout, TheRatingPromptSitsAtTheCentreOverADim) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        LevelScene scene(6);  // an even level: the prompt comes with the level-complete dialog
        scene.engine.ui().setScreenSize(screen.width, screen.height);
        HUD& hud = scene.hud();
        scene.play();
        hud.ShowLevelCompleteDialog();
        scene.run(4.2);
        ASSERT_TRUE(LevelScene::shown(hud.mRateUsMenu));
        const auto layout = layoutOf(scene.engine);
        // The dim is the RateUsMenu object itself and must cover the whole screen; the visible
        // prompt is its child and is measured separately.
        const ScreenRect dim = at(layout, "HUD/RateUsMenu");
        EXPECT_NEAR(dim.x, 0.f, 0.5f);
        EXPECT_NEAR(dim.y, 0.f, 0.5f);
        EXPECT_NEAR(dim.width, static_cast<float>(screen.width), 0.5f);
        EXPECT_NEAR(dim.height, static_cast<float>(screen.height), 0.5f);
        // The two alpha bounds together mean the dim is noticeable yet still lets the dialog
        // behind show through.
        EXPECT_LT(hud.mRateUsMenu->getComponent<platform::Image>()->color.a, 1.f);
        EXPECT_GT(hud.mRateUsMenu->getComponent<platform::Image>()->color.a, 0.3f);
        const platform::Vec2 centre = at(layout, "HUD/RateUsMenu/Prompt").center();
        EXPECT_NEAR(centre.x, screen.width * 0.5f, 1.f);
        EXPECT_NEAR(centre.y, screen.height * 0.5f, 1.f);
        // The rewards behind it are behind the dim: a press there does not reach them.
        const ScreenRect home = at(layout, "HUD/LevelCompleteMenu/HomeBtn");
        // The hit must be the dim object itself, so the home button's centre has to lie outside
        // anything in the prompt that takes presses.
        EXPECT_EQ(scene.engine.ui().hitTest(home.center()), hud.mRateUsMenu.get());
    }
}

TEST(InterfaceLayout, AWeaponPictureTurnsInsideItsTile) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        LevelScene scene(0);
        scene.engine.ui().setScreenSize(screen.width, screen.height);
        HUD& hud = scene.hud();
        scene.play();
        // The store is opened first, with an empty reference, and given a second before the
        // weapons dialog is opened from that state.
        hud.ShowStoreDialog(platform::ObjectRef());
        scene.run(1.0);
        hud.ShowWeaponsDialog();
        scene.run(2.5);
        ASSERT_TRUE(LevelScene::shown(hud.mWeaponsMenu));
        const auto layout = layoutOf(scene.engine);
        for (int i = 0; i < 3; ++i) {
            // Components are reached by child position but rectangles by name, so the tiles must
            // be named 0, 1 and 2 in child order.
            Object* tile = hud.mWeapons->child(static_cast<size_t>(i));
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->getComponent<ButtonAnimation>(), nullptr) << "the tile itself stands still";
            const std::string path = "HUD/WeaponsMenu/Slide/Card/Weapons/" + std::to_string(i);
            const ScreenRect t = at(layout, path);
            const ScreenRect icon = at(layout, path + "/Weapon/Icon");
            ASSERT_NE(tile->findChild("Weapon")->findChild("Icon")->getComponent<ButtonAnimation>(), nullptr);
            // Whatever its angle, the turning picture stays within the circle round its corners.
            const float reach = std::hypot(icon.width, icon.height);
            // The square checked below has the icon's diagonal as its side: an icon of 60 by 80
            // gives a reach of 100, so the tile must hold a 100 by 100 square round the icon's
            // centre, less the slack in inside. Checking only the current rectangle would pass or
            // fail by the angle of the moment.
            const platform::Vec2 c = icon.center();
            EXPECT_TRUE(inside({c.x - reach / 2, c.y - reach / 2, reach, reach}, t)) << path;
        }
    }
}
