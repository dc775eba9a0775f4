// A scenario played by the game program in the window: its screenshot step writes the PNG of that
// frame, and the run is the one the headless front end plays, event for event.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DesktopFixture.h"

namespace desktop::testing {
namespace {

using nlohmann::json;

std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + "torchtomb_window_" + std::to_string(getpid()) + "_" + name;
}

int runProgram(const std::string& args, const std::string& out) {
    // No sound card on the test machine: the dummy driver keeps the run quiet and quick. Under the
    // sanitizers the GL driver's own allocations outlive its unloading at exit, where the leak checker
    // cannot name them (the in-process tests pin those libraries instead), so the program is not
    // leak-checked here.
    const std::string command =
        "env -u TORCHTOMB_SAVE_DIR SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
        std::string(TT_TORCHTOMB_BINARY) + "' " + args + " >'" + out + "' 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The trace without its log lines (the window's sound device reports itself there) and with the one
// field that tells the front ends apart.
std::vector<json> events(const std::string& path) {
    std::vector<json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        json e = json::parse(line);
        if (e["kind"] == "log") continue;
        e.erase("taken");
        out.push_back(std::move(e));
    }
    return out;
}

using WindowScenario = DesktopTest;

TEST_F(WindowScenario, PlaysAsHeadlessStepForStepAndWritesItsScreenshot) {
    // The store's scenario (presses and a typed field) with a picture taken once the invisibility
    // is bought.
    json scenario = json::parse(std::ifstream(TT_SOURCE_DIR "/content/scenarios/store.json"));
    json& steps = scenario["steps"];
    steps.insert(steps.begin() + 3, json{{"do", "screenshot"}, {"file", "bought.png"}});
    const std::string file = tempPath("scenario.json"), shots = tempPath("shots");
    std::ofstream(file) << scenario.dump();
    std::remove((shots + "/bought.png").c_str());

    const std::string headless = tempPath("headless.jsonl"), window = tempPath("window.jsonl");
    ASSERT_EQ(runProgram("--headless --scenario '" + file + "' --trace '" + headless + "'",
                         tempPath("headless.out")),
              0);
    const int status = runProgram(
        "--scenario '" + file + "' --window 320x240 --shots '" + shots + "' --trace '" + window + "'",
        tempPath("window.out"));
    ASSERT_EQ(status, 0) << std::ifstream(tempPath("window.out")).rdbuf();

    const std::vector<json> seen = events(window);
    EXPECT_EQ(seen, events(headless));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back()["kind"], "snapshot");
    EXPECT_EQ(seen.back()["failedSteps"], 0);
    for (const json& e : seen)
        if (e["kind"] == "step" && e["do"] == "screenshot") {
            EXPECT_EQ(e["ok"], true);
            EXPECT_EQ(e["frame"], 192u);  // the step after the purchase at 3.2 s
        }

    std::ifstream png(shots + "/bought.png", std::ios::binary);
    ASSERT_TRUE(png) << "no screenshot in " << shots;
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), 3), "PNG");
    const auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 320);
    EXPECT_EQ(be32(20), 240);
}

// A person's run in the window is recorded from its first frame; closing the window in a level keeps
// it as the last run, and played headless it is the same run, event for event.
TEST_F(WindowScenario, APersonsRunIsKeptAsTheLastRunAndPlaysTheSameHeadless) {
    const std::string saves = tempPath("saves"), window = tempPath("person.jsonl"),
                      played = tempPath("played.jsonl");
    // The window is closed (as the desktop asks a program to end) a few seconds into level 0.
    const std::string command =
        "env -u TORCHTOMB_SAVE_DIR SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
        std::string(TT_TORCHTOMB_BINARY) + "' --level 0 --window 320x240 --save-dir '" + saves +
        "' --trace '" + window + "' >'" + tempPath("person.out") +
        "' 2>&1 & pid=$!; sleep 4; kill -TERM $pid; wait $pid";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string replay = saves + "/replays/last-run.ttreplay";
    ASSERT_TRUE(std::ifstream(replay)) << std::ifstream(tempPath("person.out")).rdbuf();
    ASSERT_EQ(
        runProgram("--headless --replay '" + replay + "' --trace '" + played + "'", tempPath("played.out")),
        0)
        << std::ifstream(tempPath("played.out")).rdbuf();
    const std::vector<json> seen = events(window);
    ASSERT_GT(seen.size(), 20u);
    EXPECT_EQ(events(played), seen);
}

}  // namespace
}  // namespace desktop::testing
