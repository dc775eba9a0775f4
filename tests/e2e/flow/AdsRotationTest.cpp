// The interstitial rotation as a player meets it, through the real flow: start-up, home scene, loading
// screen, level, level failed, in the scenario files content/scenarios/ads-rotation*.json. Each run's trace
// must show the loading screen's sound and interstitial request, the level-failed dialog's request and what
// the two ad networks were asked, for every fill the networks may have.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

struct Entry {
    std::string what;
    uint64_t frame;
};

struct Played {
    int status = -1;
    std::vector<json> events;
};

Played play(const std::string& scenario) {
    const std::string base =
        testing::TempDir() + "torchtomb_flow_" + std::to_string(getpid()) + "_" + scenario;
    const std::string trace = base + ".jsonl";
    // Its own progress in memory: no save folder shared with the other tests running meanwhile.
    const std::string command = std::string("env -u TORCHTOMB_SAVE_DIR '") + TT_TORCHTOMB_BINARY +
                                "' --headless --scenario '" TT_SOURCE_DIR "/content/scenarios/" + scenario +
                                ".json' --trace '" + trace + "' >'" + base + ".out' 2>&1";
    Played run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) run.events.push_back(json::parse(line));
    return run;
}

// The rotation as the trace tells it: the two moments the game asks for an interstitial (the loading
// screen's sound comes right after its request, the level-failed dialog right before its request),
// and every interstitial call and answer. Consecutive failed checks of the display interstitial are
// counted in one entry.
std::vector<Entry> rotation(const std::vector<json>& events) {
    std::vector<Entry> out;
    auto add = [&](std::string what, const json& e) {
        out.push_back({std::move(what), e["frame"].get<uint64_t>()});
    };
    int checks = 0;
    for (const json& e : events) {
        const std::string kind = e["kind"];
        const std::string call = e.value("call", ""), callback = e.value("callback", "");
        const std::string network = e.value("network", "");
        if (kind == "ad" && network == "display" && call == "isLoaded" && !e["result"].get<bool>()) {
            if (checks++ == 0) add("display checks", e);
            out.back().what = "display checks " + std::to_string(checks);
            continue;
        }
        if (kind == "sound" && e["id"] == 31)
            add("sound 31", e);
        else if (kind == "game" && e["event"] == "ShowLevelFailedDialog")
            add("level failed", e);
        else if (kind == "ad" && network == "video" && call == "show")
            add("video show " + e["placement"].get<std::string>(), e);
        else if (kind == "ad" && network == "video" && callback == "showStart")
            add("video started", e);
        else if (kind == "ad" && network == "video" && callback == "showFailure")
            add("video failed " + e["error"].get<std::string>(), e);
        else if (kind == "ad" && network == "video" && callback == "initializationFailed")
            add("video network failed", e);
        else if (kind == "ad" && network == "display" && call == "isLoaded")
            add("display ready", e);
        else if (kind == "ad" && network == "display" && call == "show")
            add("display show", e);
        else
            continue;
        checks = 0;
    }
    return out;
}

std::vector<std::string> names(const std::vector<Entry>& entries) {
    std::vector<std::string> out;
    for (const Entry& e : entries) out.push_back(e.what);
    return out;
}

struct Case {
    const char* scenario;
    bool levelFails;  // the run lasts until the torch has burnt out
    std::vector<std::string> expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.scenario;
}

class AdsRotation : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(AdsRotation, TheTraceShowsTheRequestsAndEveryCallOfTheRotation) {
    const Case& c = GetParam();
    const Played run = play(c.scenario);
    ASSERT_EQ(run.status, 0) << "the strict scenario " << c.scenario << " did not run through";
    ASSERT_FALSE(run.events.empty());

    const std::vector<Entry> entries = rotation(run.events);
    EXPECT_EQ(names(entries), c.expected);

    // The real flow, start-up to level, with its sound requests.
    std::vector<std::string> scenes;
    std::set<int> sounds, music;
    for (const json& e : run.events) {
        if (e["kind"] == "scene_active") scenes.push_back(e["scene"]);
        if (e["kind"] == "sound") sounds.insert(e["id"].get<int>());
        if (e["kind"] == "music") music.insert(e["id"].get<int>());
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"PlugIn", "MainMenu", "Loading", "Level_Size_Test"}));
    EXPECT_TRUE(sounds.count(31));
    const json& snapshot = run.events.back();
    ASSERT_EQ(snapshot["kind"], "snapshot");
    EXPECT_EQ(snapshot["scene"], "Level_Size_Test");
    ASSERT_TRUE(snapshot["player"].is_object());
    EXPECT_EQ(snapshot["player"]["explorer"], 0);
    if (c.levelFails) {
        // Footsteps of the walk, the male explorer's death cry, the failure music.
        for (int id : {16, 27, 9}) EXPECT_TRUE(sounds.count(id)) << "sound " << id;
        EXPECT_TRUE(music.count(3));
        EXPECT_EQ(snapshot["GameConstants"]["currentGameState"], 2);
        EXPECT_EQ(snapshot["player"]["isDeath"], true);
        EXPECT_EQ(snapshot["player"]["mPlayerTorchFuel"], 0);
    }

    // The loading screen asks for its interstitial in the frame it starts, before its sound.
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        if (entries[i + 1].what == "sound 31" && entries[i].what.rfind("video show", 0) == 0) {
            EXPECT_EQ(entries[i].frame, entries[i + 1].frame);
        }
    // A failed show moves the rotation on inside its own callback: the display step's first check
    // comes in the same frame.
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        if (entries[i].what.rfind("video failed", 0) == 0 && entries[i + 1].what.rfind("display", 0) == 0) {
            EXPECT_EQ(entries[i].frame, entries[i + 1].frame) << "entry " << i;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, AdsRotation,
    testing::Values(
        // Step 0 at the loading screen, step 1 at the level-failed dialog.
        Case{"ads-rotation",
             true,
             {"video show video", "sound 31", "video started", "level failed", "display ready",
              "display show"}},
        // The display step gives up after 20 checks and the rotation moves on to step 2.
        Case{"ads-rotation-no-display",
             true,
             {"video show video", "sound 31", "video started", "level failed", "display checks 20",
              "video show video", "video started"}},
        // Nothing fills: the one request of the loading screen keeps the rotation cycling.
        Case{"ads-rotation-no-fill",
             false,
             {"video show video", "sound 31", "video failed NOT_READY", "display checks 20",
              "video show video", "video failed NOT_READY", "video show video", "video failed NOT_READY",
              "display checks 20", "video show video", "video failed NOT_READY", "video show video",
              "video failed NOT_READY", "display checks 20", "video show video", "video failed NOT_READY",
              "video show video", "video failed NOT_READY", "display checks 15"}},
        Case{"ads-rotation-show-fails",
             true,
             {"video show video", "sound 31", "video failed VIDEO_PLAYER_ERROR", "display ready",
              "display show", "level failed", "video show video", "video failed VIDEO_PLAYER_ERROR",
              "video show video", "video failed VIDEO_PLAYER_ERROR", "display ready", "display show"}},
        Case{"ads-rotation-init-fails", true, {"video network failed", "sound 31", "level failed"}}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char* p = info.param.scenario; *p; ++p)
            if (*p != '-') name += *p;
        return name;
    });
