// The home scene's scripted run (content/scenarios/home.json), played by the program itself: a fresh
// game goes from the start-up scene through the menu into the first level with the woman.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

TEST(HomeScenario, AFreshGameReachesTheFirstLevelWithTheChosenExplorer) {
    const std::string out = testing::TempDir() + "torchtomb_home_" + std::to_string(getpid()) + ".out";
    // Its own progress in memory: no save folder shared with the other tests running meanwhile.
    const std::string command = std::string("env -u TORCHTOMB_SAVE_DIR '") + TT_TORCHTOMB_BINARY +
                                "' --headless --scenario '" TT_SOURCE_DIR "/content/scenarios/home.json' >'" +
                                out + "' 2>/dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);  // strict: every press found its button

    std::ifstream in(out);
    std::string line, snapshot;
    while (std::getline(in, line))
        if (line.rfind("snapshot: ", 0) == 0) snapshot = line.substr(10);
    ASSERT_FALSE(snapshot.empty());
    const nlohmann::json s = nlohmann::json::parse(snapshot);
    EXPECT_EQ(s["scene"], "Level_Size_Test");
    EXPECT_EQ(s["failedSteps"], 0);
    const nlohmann::json& state = s["GameConstants"];
    EXPECT_EQ(state["currentPlayer"], 1);
    EXPECT_EQ(state["currentLevel"], 0);
    EXPECT_EQ(state["isGamePlayed"], true);
    EXPECT_EQ(state["unlockedLevel"], 0);
    std::remove(out.c_str());
}
