// Starting straight in a level from the command line goes through the real flow: the services come up,
// the loading screen asks for its interstitial, and the level is the chosen one with the chosen
// explorer, playing with that level's tables.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

TEST(LevelStart, TheChosenLevelAndExplorerThroughTheLoadingScreen) {
    const std::string trace =
        testing::TempDir() + "torchtomb_levelstart_" + std::to_string(getpid()) + ".jsonl";
    // Its own progress in memory: no save folder shared with the other tests running meanwhile.
    const std::string command = std::string("env -u TORCHTOMB_SAVE_DIR '") + TT_TORCHTOMB_BINARY +
                                "' --headless --level 3 --explorer 1 --level-file '" TT_SOURCE_DIR
                                "/content/levels/level-test.json' --frames 90 --trace '" +
                                trace + "' >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_EQ(WEXITSTATUS(raw), 0);

    std::vector<std::string> scenes;
    bool loadingSound = false;
    json snapshot;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        json e = json::parse(line);
        if (e["kind"] == "scene_active") scenes.push_back(e["scene"]);
        if (e["kind"] == "sound" && e["id"] == 31) loadingSound = true;
        if (e["kind"] == "snapshot") snapshot = e;
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"LevelStart", "Loading", "Level_Size_Test"}));
    EXPECT_TRUE(loadingSound);
    ASSERT_TRUE(snapshot.is_object());
    EXPECT_EQ(snapshot["GameConstants"]["currentLevel"], 3);
    EXPECT_EQ(snapshot["GameConstants"]["currentPlayer"], 1);
    EXPECT_EQ(snapshot["GameConstants"]["isGamePlayed"], true);
    EXPECT_EQ(snapshot["GameConstants"]["currentCoinsInHand"], 1000);  // the saved progress was loaded
    ASSERT_TRUE(snapshot["player"].is_object());
    EXPECT_EQ(snapshot["player"]["explorer"], 1);
    EXPECT_EQ(snapshot["player"]["mPlayerHealth"], 170);  // level 3's full health
    // Level 3's full fuel, and nothing burnt: the level stands paused until the objectives are closed.
    EXPECT_EQ(snapshot["player"]["mPlayerTorchFuel"], 170);
    EXPECT_EQ(snapshot["GameConstants"]["currentGameState"], 1);  // paused
}
