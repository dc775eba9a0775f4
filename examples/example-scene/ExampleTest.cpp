// The example's program seen from outside: its scenario (example.json) plays every kind of engine
// event it shows and ends in the end scene with the typed value saved; a plain run shows the scene;
// bad input gets a message and exit status 2.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"

namespace {

using test_support::Outcome;
using test_support::slurp;

std::string tempPath(const std::string& name) {
    return test_support::tempPath("torchtomb_example", name);
}

Outcome runExample(const std::string& args) {
    return test_support::runProgram(TT_EXAMPLE_BINARY, args, "torchtomb_example");
}

TEST(ExampleProgram, ItsScenarioTracesEveryKindOfEventItShows) {
    const std::string trace = tempPath("example.jsonl"), saves = tempPath("saves");
    Outcome o = runExample("--scenario '" TT_EXAMPLE_DIR "/example.json' --trace '" + trace +
                           "' --save-dir '" + saves + "'");
    ASSERT_EQ(o.status, 0) << o.err;
    std::set<std::string> kinds;
    std::ifstream in(trace);
    std::string line, last;
    while (std::getline(in, line)) {
        auto event = nlohmann::json::parse(line);
        kinds.insert(event["kind"].get<std::string>());
        last = line;
    }
    for (const char* kind : {"scenario", "step", "sequence", "tween", "trigger", "button", "scene_load",
                             "scene_active", "pref_set", "pref_save", "quit", "snapshot"})
        EXPECT_TRUE(kinds.count(kind)) << "no '" << kind << "' event in the trace";
    auto snapshot = nlohmann::json::parse(last);
    EXPECT_EQ(snapshot["kind"], "snapshot");
    EXPECT_EQ(snapshot["scene"], "ExampleEnd");
    EXPECT_EQ(snapshot["preferences"]["ExampleCoins"], 250);
    // The typed value was saved in the given folder, not just held in memory.
    auto store = nlohmann::json::parse(slurp(saves + "/store.json"));
    EXPECT_EQ(store["values"]["ExampleCoins"], 250);
    // The summary ends with the snapshot on one line.
    EXPECT_NE(o.out.find("scene_active"), std::string::npos);
    EXPECT_NE(o.out.rfind("snapshot: {"), std::string::npos);
}

TEST(ExampleProgram, WithoutAScenarioItRunsTheSceneForTheFramesAskedFor) {
    Outcome o = runExample("--frames 30");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("scene Example, 30 frames"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("\"scene\":\"Example\""), std::string::npos) << o.out;
}

struct BadRun {
    const char* name;
    const char* args;
    const char* message;
};

class ExampleProgramRefuses : public testing::TestWithParam<BadRun> {};

TEST_P(ExampleProgramRefuses, WithAMessageAndExitStatus2) {
    Outcome o = runExample(GetParam().args);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find(GetParam().message), std::string::npos) << "stderr was: " << o.err;
}

INSTANTIATE_TEST_SUITE_P(Table, ExampleProgramRefuses,
                         testing::Values(BadRun{"unknown_option", "--bogus", "--bogus"},
                                         BadRun{"missing_scenario", "--scenario /nonexistent/s.json",
                                                "/nonexistent/s.json: cannot be read"},
                                         BadRun{"no_frames", "--frames 0", "--frames"}),
                         [](const testing::TestParamInfo<BadRun>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
