// The scene flow: every row of the transition table, through the real start-up, loading and gameplay
// scenes (a stand-in home scene and small levels built in the test), and the loading screen itself:
// its interstitial, its sound and a progress bar that follows the real load.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Slider.h"
#include "scenes/GameplayScene.h"
#include "scenes/Loading.h"
#include "scenes/LoadingScene.h"
#include "scenes/StartupScene.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"

using platform::Engine;
using platform::Object;
using platform::Trace;

namespace {

constexpr double kFrame = 1.0 / 60;

class FlowTest : public testing::Test {
  protected:
    void SetUp() override {
        GameConstants::restoreStartValues();
        platform::Log::setQuiet(true);
        engine.trace().setKeepInMemory(true);
        // Each level is a template with its two explorers, named after the level.
        GameplayScene::setLevelSource([this](Engine& e, int level) -> Object* {
            ++levelsBuilt;
            Object& t = e.createTemplate("Level" + std::to_string(level));
            e.createObject("Player", &t);
            e.createObject("Player", &t);
            return &t;
        });
        StartupScene::registerWith(engine.scenes());
        LoadingScene::registerWith(engine.scenes());
        GameplayScene::registerWith(engine.scenes());
    }
    void TearDown() override {
        GameplayScene::useLevelFiles();
        platform::Log::setQuiet(false);
        GameConstants::restoreStartValues();
    }

    void registerMenu() {
        engine.scenes().registerScene(GameConstants::Home_Screen,
                                      [](platform::SceneBuild& b) { b.engine().createObject("Menu"); });
    }
    void start() {
        engine.scenes().loadScene(GameConstants::PlugIn_Screen);
        engine.scenes().endOfFrame();
    }
    // Frames until `scene` is active; false if it takes more than two seconds.
    bool runUntilActive(const std::string& scene) {
        for (int i = 0; i < 120; ++i) {
            if (engine.scenes().activeSceneName() == scene) return true;
            engine.frame(kFrame);
        }
        return engine.scenes().activeSceneName() == scene;
    }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.frame(kFrame);
    }
    size_t mark() const { return engine.trace().events().size(); }
    // A step of the interstitial rotation: a video interstitial shown, or the display one looked at.
    static bool interstitialCall(const nlohmann::json& ad) {
        const std::string call = ad.value("call", "");
        return (ad["network"] == "video" && call == "show" && ad.value("placement", "") == "video") ||
               (ad["network"] == "display" && call == "isLoaded");
    }
    // What happened since `from`: scene loads and activations, interstitial shows, loading sounds.
    std::vector<std::string> flow(size_t from) const {
        std::vector<std::string> out;
        bool asked = false;
        const auto& events = engine.trace().events();
        for (size_t i = from; i < events.size(); ++i) {
            const auto& e = events[i];
            if (e.kind == "scene_load")
                out.push_back("load " + e.data["scene"].get<std::string>() + " " +
                              e.data["mode"].get<std::string>());
            else if (e.kind == "scene_active")
                out.push_back("active " + e.data["scene"].get<std::string>());
            else if (e.kind == "sound" && e.data["id"] == 31)
                out.push_back("sound 31");
            else if (e.kind == "ad" && interstitialCall(e.data) && !asked) {
                // Once per scene: a failed show moves the rotation on by itself, in later callbacks.
                out.push_back("interstitial");
                asked = true;
            }
            if (e.kind == "scene_active") asked = false;
        }
        return out;
    }
    Object* levelCopy() const {
        for (Object* root : engine.roots())
            if (root->name().rfind("Level", 0) == 0 && root->name() != "LevelLoader") return root;
        return nullptr;
    }

    Engine engine;
    int levelsBuilt = 0;
};

struct Transition {
    const char* name;
    bool homeScene;            // whether the build has the home scene
    const char* from;          // the scene the transition leaves (reached first through the flow)
    const char* currentScene;  // written by the trigger; empty: the start-up itself
    bool async;                // the trigger loads "Loading" asynchronously
    std::vector<std::string> expected;
};

void PrintTo(const Transition& t, std::ostream* os) {
    *os << t.name;
}

class TransitionTable : public FlowTest, public testing::WithParamInterface<Transition> {};

}  // namespace

TEST_P(TransitionTable, GoesWhereTheTableSays) {
    const Transition& row = GetParam();
    if (row.homeScene) registerMenu();
    GameConstants::currentLevel = 4;
    GameConstants::currentPlayer = 1;
    start();
    size_t from = mark();
    if (*row.currentScene) {
        // Reach the scene the transition leaves, then let the services settle and the ads load.
        if (std::string(row.from) == GameConstants::Game_Play_Screen && row.homeScene) {
            ASSERT_TRUE(runUntilActive(GameConstants::Home_Screen));
            GameConstants::Current_Scene = GameConstants::Game_Play_Screen;
            engine.scenes().loadScene(GameConstants::Loading_Screen);
        }
        ASSERT_TRUE(runUntilActive(row.from));
        run(0.5);
        GameConstants::collectCoinsInLevel = 300;  // picked up in an attempt that is abandoned
        from = mark();
        GameConstants::currentGameState = -1;
        GameConstants::Current_Scene = row.currentScene;
        if (row.async)
            engine.scenes().loadSceneInBackground(GameConstants::Loading_Screen);
        else
            engine.scenes().loadScene(GameConstants::Loading_Screen);
    }
    run(1.0);
    EXPECT_EQ(flow(from), row.expected);
    // The start-up leaves no level in progress; a level reached from it sets its own state.
    if (!*row.currentScene && engine.scenes().activeSceneName() != GameConstants::Game_Play_Screen) {
        EXPECT_EQ(GameConstants::currentGameState, -1);
    }

    if (engine.scenes().activeSceneName() == GameConstants::Game_Play_Screen) {
        // The same level with the same explorer, and nothing of an abandoned attempt in the purses.
        Object* copy = levelCopy();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name(), "Level4");
        EXPECT_EQ(engine.find("Player"), copy->child(1));
        EXPECT_FALSE(copy->child(0)->activeSelf());
        EXPECT_EQ(GameConstants::currentCoinsInHand, GameConstants::Default_Coins_In_Hand);
        EXPECT_NE(engine.findTagged(tags::HUD), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TransitionTable,
    testing::Values(Transition{"StartUpOpensTheHomeSceneDirectly",
                               true,
                               "PlugIn",
                               "",
                               false,
                               {"load MainMenu async", "active MainMenu"}},
                    Transition{"StartUpWithoutAHomeSceneGoesToTheLevel",
                               false,
                               "PlugIn",
                               "",
                               false,
                               {"load Loading sync", "active Loading", "interstitial", "sound 31",
                                "load Level_Size_Test async", "active Level_Size_Test"}},
                    Transition{"HomeSceneStartsALevel",
                               true,
                               "MainMenu",
                               "Level_Size_Test",
                               false,
                               {"load Loading sync", "active Loading", "interstitial", "sound 31",
                                "load Level_Size_Test async", "active Level_Size_Test"}},
                    Transition{"LevelGoesHome",
                               true,
                               "Level_Size_Test",
                               "MainMenu",
                               false,
                               {"load Loading sync", "active Loading", "interstitial", "sound 31",
                                "load MainMenu async", "active MainMenu"}},
                    Transition{"LevelRestarts",
                               true,
                               "Level_Size_Test",
                               "Level_Size_Test",
                               false,
                               {"load Loading sync", "active Loading", "interstitial", "sound 31",
                                "load Level_Size_Test async", "active Level_Size_Test"}},
                    Transition{"NextLevelGoesHomeAsynchronously",
                               true,
                               "Level_Size_Test",
                               "MainMenu",
                               true,
                               {"load Loading async", "active Loading", "interstitial", "sound 31",
                                "load MainMenu async", "active MainMenu"}},
                    Transition{"UnknownSceneLeavesTheLoadingScreen",
                               true,
                               "MainMenu",
                               "Nowhere",
                               false,
                               {"load Loading sync", "active Loading", "interstitial", "sound 31",
                                "load Nowhere async"}}),
    [](const testing::TestParamInfo<Transition>& info) { return std::string(info.param.name); });

TEST_F(FlowTest, TheProgressBarFollowsTheLoadAndTheScreenAsksForAnInterstitialAndItsSound) {
    registerMenu();
    // A scene built in six pieces, one a frame.
    int piecesBuilt = 0;
    engine.scenes().registerScene("Target", [&piecesBuilt](platform::SceneBuild& b) {
        b.engine().createObject("Target");
        for (int i = 0; i < 6; ++i) b.step([&piecesBuilt] { ++piecesBuilt; });
    });
    start();
    ASSERT_TRUE(runUntilActive(GameConstants::Home_Screen));
    run(0.5);  // the placements have loaded
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    ASSERT_EQ(ads->currentAdCounter, 0);

    GameConstants::Current_Scene = "Target";
    engine.scenes().loadScene(GameConstants::Loading_Screen);
    ASSERT_TRUE(runUntilActive(GameConstants::Loading_Screen));
    Loading* loading = engine.find("Loading")->getComponent<Loading>();
    ASSERT_NE(loading, nullptr);
    // Held as weak references: the loading scene goes away in the frame the target comes in.
    platform::Ref<platform::Slider> slider = loading->mSlider;
    ASSERT_TRUE(slider);
    const size_t from = mark();

    std::vector<float> values;
    while (engine.scenes().activeSceneName() == GameConstants::Loading_Screen && values.size() < 60) {
        values.push_back(slider->value());
        engine.frame(kFrame);
    }
    EXPECT_FALSE(slider);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Target");
    EXPECT_EQ(piecesBuilt, 6);
    EXPECT_EQ(flow(from),
              (std::vector<std::string>{"interstitial", "sound 31", "load Target async", "active Target"}));
    // The first step of the rotation: the video placement.
    EXPECT_EQ(ads->currentAdCounter, 1);

    // A frame behind the load: each frame shows the progress the load reported at the end of the frame
    // before, 0.9 of the pieces built until the scene may come in.
    ASSERT_GE(values.size(), 5u);
    EXPECT_EQ(values.front(), 0.f);
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]) << "frame " << i;
    const float expected[] = {0.15f, 0.3f, 0.45f, 0.6f};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(values[values.size() - 4 + i], expected[i], 1e-5f) << "piece " << i;
}
