// The start-up component: the saved progress is in GameConstants and no level is in progress by the
// time the home scene is built, and the home scene is loaded asynchronously, with no loading screen
// and no interstitial, while the start-up scene keeps running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "scenes/StartupScene.h"
#include "state/GameConstants.h"

using platform::Engine;
using platform::Trace;

namespace {

// Holds copies taken while the home scene is being built. Reading GameConstants after the frames
// have run would not prove that the values were ready in time.
struct SeenByTheMenu {
    int builds = 0;
    int coins = 0;
    int gems = 0;
    int unlockedLevel = 0;
    bool secondWeapon = false;
    int gameState = 0;
    std::string currentScene;
    bool startUpStillRunning = false;
};

}  // namespace

TEST(BoosterTest, LoadsTheProgressLeavesTheLevelStateThenOpensTheMenuAsynchronously) {
    GameConstants::restoreStartValues();
    platform::Log::setQuiet(true);
    {
        // The engine lives in an inner block, so it is destroyed before the shared state is
        // restored at the end.
        Engine engine;
        engine.trace().setKeepInMemory(true);
        // The saved values are written before the start-up scene loads and differ from the start
        // values, so a skipped read would show.
        engine.preferences().setInt("CoinsInHand", 500);
        engine.preferences().setInt("GemsInHand", 9);
        engine.preferences().setInt("unlockedLevel", 3);
        engine.preferences().setInt("Weapon1", 1);
        // A finished level is left in the state on purpose: the later -1 can then come only from a
        // change made during start-up.
        GameConstants::currentGameState = GameConstants::Level_Success;

        SeenByTheMenu seen;
        StartupScene::registerWith(engine.scenes());
        engine.scenes().registerScene(GameConstants::Home_Screen, [&seen](platform::SceneBuild& build) {
            ++seen.builds;
            seen.coins = GameConstants::currentCoinsInHand;
            seen.gems = GameConstants::currentGemInHand;
            seen.unlockedLevel = GameConstants::unlockedLevel;
            seen.secondWeapon = GameConstants::unlockedWeapons[1];
            seen.gameState = GameConstants::currentGameState;
            seen.currentScene = GameConstants::Current_Scene;
            // Looked up during the build, when the start-up scene's object must still exist for
            // the load to count as running beside it.
            seen.startUpStillRunning = build.engine().find("Booster") != nullptr;
            build.engine().createObject("Menu");
            // An empty step gives the load one more piece to work through after the menu object is
            // created.
            build.step([] {});
        });
        engine.scenes().loadScene(GameConstants::PlugIn_Screen);
        // Brings the start-up scene in without running a frame, so its components have not started
        // and the two checks below still see the old state.
        engine.scenes().endOfFrame();
        // Nothing happens while the scene is built: the Booster acts when it starts.
        EXPECT_EQ(GameConstants::currentCoinsInHand, 0);
        EXPECT_EQ(GameConstants::currentGameState, GameConstants::Level_Success);
        // Events before this point include the start-up scene's own load, which must not appear in
        // the list compared below.
        const size_t mark = engine.trace().events().size();

        // Stops as soon as the home scene is active. The limit of ten frames turns a load that
        // never finishes into a failed assertion instead of an endless loop.
        for (int i = 0; i < 10 && engine.scenes().activeSceneName() != GameConstants::Home_Screen; ++i)
            engine.frame(1.0 / 60);
        ASSERT_EQ(engine.scenes().activeSceneName(), GameConstants::Home_Screen);
        EXPECT_EQ(seen.builds, 1);
        EXPECT_EQ(seen.coins, 500);
        EXPECT_EQ(seen.gems, 9);
        EXPECT_EQ(seen.unlockedLevel, 3);
        EXPECT_TRUE(seen.secondWeapon);
        EXPECT_EQ(seen.gameState, -1);
        EXPECT_EQ(seen.currentScene, "MainMenu");
        EXPECT_TRUE(seen.startUpStillRunning);
        EXPECT_NE(engine.find("Menu"), nullptr);

        std::vector<std::string> loads;
        bool interstitial = false;
        const auto& events = engine.trace().events();
        for (size_t i = mark; i < events.size(); ++i) {
            if (events[i].kind == "scene_load")
                loads.push_back(events[i].data["scene"].get<std::string>() + ":" +
                                events[i].data["mode"].get<std::string>());
            // The default "" covers ad events that carry no "call" field.
            if (events[i].kind == "ad" && events[i].data.value("call", "") == "show") interstitial = true;
        }
        // Comparing the whole list also rules out a detour: a pass through the loading screen
        // would add a "Loading:" entry before this one.
        EXPECT_EQ(loads, std::vector<std::string>{"MainMenu:async"});
        EXPECT_FALSE(interstitial);
    }
    // The quiet flag and GameConstants outlive the engine, so both are put back for the tests that
    // follow.
    platform::Log::setQuiet(false);
    GameConstants::restoreStartValues();
}
