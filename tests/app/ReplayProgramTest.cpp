// Replays seen from outside: a run recorded with --record plays again with --replay to the same end,
// event for event in its trace; a replay that is damaged, from another version of the game or of a
// level that has changed since is refused with a message that says which, and exit status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildSettings.h"
#include "platform/core/Log.h"
#include "platform/input/Replay.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/ProgramRun.h"

namespace {

using test_support::Outcome;
using test_support::slurp;

std::string tempPath(const std::string& name) {
    return test_support::tempPath("torchtomb_replay", name);
}

Outcome runProgram(const std::string& args) {
    return test_support::runProgram(TT_TORCHTOMB_BINARY, args, "torchtomb_replay");
}

// The trace's events less the scenario runner's own: its start (the replay's start has no steps and
// no time limit) and its steps, which a replay does not have: it plays what they did.
std::vector<std::string> gameEvents(const std::string& tracePath) {
    std::vector<std::string> events;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        const std::string kind = e.value("kind", "");
        if (kind == "scenario" || kind == "step") continue;
        events.push_back(line);
    }
    return events;
}

struct RecordedRun {
    const char* name;
    const char* args;  // the recorded run, less --record and --trace
};

class ReplayPlaysTheSameRun : public testing::TestWithParam<RecordedRun> {};

// Scenario steps (presses, drags, releases, the back key), the ad networks' settings and the bot's
// play all come back from the replay alone.
TEST_P(ReplayPlaysTheSameRun, EventForEvent) {
    const std::string replay = tempPath(std::string(GetParam().name) + ".ttreplay");
    const std::string recorded = tempPath(std::string(GetParam().name) + "-recorded.jsonl");
    const std::string played = tempPath(std::string(GetParam().name) + "-played.jsonl");
    // Its own saves, begun from some progress: the replay must begin from the same.
    const std::string saves = tempPath(std::string(GetParam().name) + "-saves");
    platform::Log::setQuiet(true);
    {
        platform::PreferenceStore store;
        ASSERT_TRUE(store.open(saves));
        store.setInt("CoinsInHand", 3700);
        store.setInt("GemsInHand", 12);
        ASSERT_TRUE(store.save());
    }
    platform::Log::setQuiet(false);
    Outcome first = runProgram(std::string("--headless ") + GetParam().args + " --record '" + replay +
                               "' --trace '" + recorded + "' --save-dir '" + saves + "'");
    ASSERT_EQ(first.status, 0) << first.err;
    // A few KB, however long the run.
    EXPECT_LT(std::filesystem::file_size(replay), 8000u);

    Outcome again = runProgram("--headless --replay '" + replay + "' --trace '" + played + "'");
    ASSERT_EQ(again.status, 0) << again.err;
    const std::vector<std::string> a = gameEvents(recorded), b = gameEvents(played);
    ASSERT_GT(a.size(), 50u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "event " << i;
    EXPECT_NE(again.out.find(" frames played"), std::string::npos) << again.out;
}

INSTANTIATE_TEST_SUITE_P(Runs, ReplayPlaysTheSameRun,
                         testing::Values(RecordedRun{"FirstWin", "--scenario '" TT_SOURCE_DIR
                                                                 "/content/scenarios/first-win.json'"},
                                         RecordedRun{"AdRotation", "--scenario '" TT_SOURCE_DIR
                                                                   "/content/scenarios/ads-rotation.json'"},
                                         RecordedRun{"BotLevel3", "--level 3 --bot --seed 7"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- refused replays ---

// One small recorded run, shared by the cases below: level 0 built from a copy of its file.
class ReplayRefused : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        levelFile_ = tempPath("level.json");
        std::filesystem::copy_file(TT_SOURCE_DIR "/content/levels/level-00.json", levelFile_,
                                   std::filesystem::copy_options::overwrite_existing);
        good_ = tempPath("good.ttreplay");
        Outcome o = runProgram("--headless --level 0 --frames 120 --level-file '" + levelFile_ +
                               "' --record '" + good_ + "' --save-dir '" + tempPath("saves") + "'");
        ASSERT_EQ(o.status, 0) << o.err;
        bytes_ = slurp(good_);
    }

    static std::string writeReplay(const std::string& name, const std::string& bytes) {
        const std::string path = tempPath(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static inline std::string levelFile_, good_, bytes_;
};

TEST_F(ReplayRefused, AGoodOnePlays) {
    Outcome o = runProgram("--headless --replay '" + good_ + "'");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("120 of 120 frames played"), std::string::npos) << o.out;
}

TEST_F(ReplayRefused, WithAMessageThatSaysWhy) {
    platform::Replay other;
    std::string error;
    ASSERT_TRUE(platform::Replay::decode(bytes_, build_settings::kGameVersion, other, error)) << error;
    other.gameVersion = "0.9.0";
    const std::string olderGame = other.encode();

    std::string flipped = bytes_;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x20);
    std::string otherFormat = bytes_;
    otherFormat[platform::Replay::kMagic.size()] = 7;

    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"a byte changed", flipped, "is damaged"},
        {"cut short", bytes_.substr(0, bytes_.size() * 2 / 3), "is damaged"},
        {"empty", "", "is not a torchtomb replay"},
        {"a level file", slurp(levelFile_), "is not a torchtomb replay"},
        {"another format", otherFormat, "format 7"},
        {"another version of the game", olderGame, "made by torchtomb 0.9.0"},
    };
    for (const auto& c : cases) {
        Outcome o = runProgram("--headless --replay '" + writeReplay("bad.ttreplay", c.bytes) + "'");
        EXPECT_EQ(o.status, 2) << c.name;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.name << ": " << o.err;
        EXPECT_EQ(o.out, "") << c.name;
    }
}

TEST_F(ReplayRefused, WhenItsLevelHasChanged) {
    // One byte more, a space that changes nothing in the level: still not the file it was played on.
    std::string level = slurp(levelFile_);
    level.insert(level.rfind('}'), " ");
    std::ofstream(levelFile_, std::ios::binary) << level;
    Outcome o = runProgram("--headless --replay '" + good_ + "'");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("has changed since the replay was made"), std::string::npos) << o.err;
}

}  // namespace
