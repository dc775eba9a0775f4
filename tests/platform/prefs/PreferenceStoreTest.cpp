// The saved progress: values survive a reopen, a save interrupted at any point or killed outright
// leaves a complete state, and damaged or unreadable files are kept aside while the backup is used.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefs/PreferenceStore.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// The engine's log lines (the test's engine is the running one, so the log reaches its trace).
std::vector<std::string> logLines() {
    std::vector<std::string> lines;
    for (const auto& e : platform::engine().trace().events())
        if (e.kind == "log") lines.push_back(e.data["line"].get<std::string>());
    return lines;
}

std::vector<fs::path> filesWith(const fs::path& dir, const std::string& part) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(part) != std::string::npos) out.push_back(entry.path());
    return out;
}

class PreferenceStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        const char* base = std::getenv("TORCHTOMB_SAVE_DIR");
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(base && *base ? base : fs::temp_directory_path().string()) / "prefs" /
               (std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        Log::setQuiet(true);
        trace().setKeepInMemory(true);
    }
    void TearDown() override {
        Log::setQuiet(false);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // A store holding `value` under every one of `keys` keys.
    void saveState(int value, int keys = 3) {
        PreferenceStore s(&trace());
        ASSERT_TRUE(s.open(dir_.string()));
        for (int k = 0; k < keys; ++k) s.setInt("key" + std::to_string(k), value);
        ASSERT_TRUE(s.save());
    }
    std::string store() const { return (dir_ / "store.json").string(); }
    std::string backup() const { return (dir_ / "store.json.bak").string(); }
    // Each store below stands for one instance of the game, recording into the test's trace.
    Trace& trace() { return engine_.trace(); }

    Engine engine_;
    fs::path dir_;
};

}  // namespace

TEST_F(PreferenceStoreTest, ValuesSurviveAReopenAndTheBackupHoldsThePreviousSave) {
    {
        PreferenceStore s(&trace());
        ASSERT_TRUE(s.open(dir_.string()));
        EXPECT_EQ(s.getInt("CoinsInHand", 1000), 1000);
        EXPECT_FALSE(s.hasKey("CoinsInHand"));
        s.setInt("CoinsInHand", 1200);
        s.setInt("Weapon1", 1);
        s.setInt("odd \"key\"\n{}", -7);  // keys are data, whatever they hold
        ASSERT_TRUE(s.save());
        s.setInt("CoinsInHand", 1300);
        s.deleteKey("Weapon1");
        ASSERT_TRUE(s.save());
    }
    PreferenceStore s(&trace());
    ASSERT_TRUE(s.open(dir_.string()));
    EXPECT_EQ(s.getInt("CoinsInHand", 1000), 1300);
    EXPECT_FALSE(s.hasKey("Weapon1"));
    EXPECT_EQ(s.getInt("odd \"key\"\n{}", 0), -7);

    PreferenceStore previous(&trace());
    fs::create_directories(dir_ / "old");
    fs::copy_file(backup(), dir_ / "old" / "store.json");
    ASSERT_TRUE(previous.open((dir_ / "old").string()));
    EXPECT_EQ(previous.getInt("CoinsInHand", 0), 1200);
    EXPECT_EQ(previous.getInt("Weapon1", 0), 1);

    const auto& events = trace().events();
    auto count = [&](const char* kind) {
        return std::count_if(events.begin(), events.end(),
                             [&](const TraceEvent& e) { return e.kind == kind; });
    };
    EXPECT_EQ(count("pref_set"), 4);
    EXPECT_EQ(count("pref_save"), 2);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(PreferenceStoreTest, ASaveStoppedAfterAnyStepLeavesTheOldOrTheNewState) {
    for (int step = 0; step < SaveFile::kStepCount; ++step) {
        SCOPED_TRACE(testing::Message() << "stopped after step " << step);
        fs::remove_all(dir_);
        saveState(1);
        saveState(2);  // now there is a backup as well
        {
            PreferenceStore s(&trace());
            ASSERT_TRUE(s.open(dir_.string()));
            for (int k = 0; k < 3; ++k) s.setInt("key" + std::to_string(k), 3);
            s.file()->stopAfter = [step](SaveFile::Step at) { return static_cast<int>(at) == step; };
            EXPECT_FALSE(s.save());
        }
        PreferenceStore reopened(&trace());
        ASSERT_TRUE(reopened.open(dir_.string()));
        const int expected = step >= static_cast<int>(SaveFile::Step::Renamed) ? 3 : 2;
        ASSERT_EQ(reopened.values().size(), 3u);
        for (const auto& [key, value] : reopened.values()) EXPECT_EQ(value, expected) << key;
        EXPECT_TRUE(logLines().empty());
        // The next save goes through and leaves no temporary file behind.
        reopened.setInt("key0", 4);
        EXPECT_TRUE(reopened.save());
        EXPECT_TRUE(filesWith(dir_, "store.json.tmp").empty());
    }
}

// A save the disk refuses says what is left: the previous save when there is one, and on the very
// first save nothing at all (the progress lives on in memory either way).
TEST_F(PreferenceStoreTest, ARefusedSaveSaysWhetherAPreviousSaveIsKept) {
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "after a save" : "the first save ever");
        fs::remove_all(dir_);
        if (saved) saveState(1);
        PreferenceStore s(&trace());
        ASSERT_TRUE(s.open(dir_.string()));
        // The first write's temporary file cannot be made: a folder stands where it would go.
        fs::create_directories(s.file()->tempPath() + "-" + std::to_string(::getpid()) + "-1");
        trace().clear();
        s.setInt("key0", 5);
        EXPECT_FALSE(s.save());
        EXPECT_EQ(s.getInt("key0", -1), 5);
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find(saved ? "the previous save is kept" : "nothing has been saved yet"),
                  std::string::npos)
            << logLines()[0];
    }
}

// Each save writes a temporary file of its own name, so two writers can never rename each other's
// half-written file into place; the ones left by saves that never finished go at the next open.
TEST_F(PreferenceStoreTest, EverySaveWritesATemporaryFileOfItsOwn) {
    saveState(1);
    {
        PreferenceStore s(&trace());
        ASSERT_TRUE(s.open(dir_.string()));
        s.file()->stopAfter = [](SaveFile::Step at) { return at == SaveFile::Step::WroteTemp; };
        EXPECT_FALSE(s.save());
        EXPECT_FALSE(s.save());
        EXPECT_EQ(filesWith(dir_, "store.json.tmp").size(), 2u) << "two saves, two names";
    }
    PreferenceStore again(&trace());
    ASSERT_TRUE(again.open(dir_.string()));
    EXPECT_TRUE(filesWith(dir_, "store.json.tmp").empty());
    EXPECT_EQ(again.getInt("key0", -1), 1);
}

// A second instance of the game on the same folder (here a second store in this process, which the
// folder's lock tells apart just the same) starts from what is saved, keeps its progress in memory
// and says so once; it never writes, so the first one's saves stay whole. Once the first lets go, the
// folder is the next one's.
TEST_F(PreferenceStoreTest, ASecondInstanceOnTheFolderKeepsItsProgressInMemory) {
    saveState(1);
    auto first = std::make_unique<PreferenceStore>();
    ASSERT_TRUE(first->open(dir_.string()));
    EXPECT_FALSE(first->inAnotherInstancesFolder());
    trace().clear();

    PreferenceStore second(&trace());
    ASSERT_TRUE(second.open(dir_.string()));
    EXPECT_TRUE(second.inAnotherInstancesFolder());
    EXPECT_EQ(second.getInt("key0", -1), 1);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("another torchtomb is using the save folder"), std::string::npos)
        << logLines()[0];
    const std::string before = readText(store());
    second.setInt("key0", 7);
    EXPECT_FALSE(second.save());
    EXPECT_EQ(second.getInt("key0", -1), 7) << "kept in memory";
    EXPECT_EQ(readText(store()), before);
    EXPECT_TRUE(filesWith(dir_, "store.json.tmp").empty());
    EXPECT_EQ(trace().events().back().data.value("memoryOnly", false), true);

    first->setInt("key0", 2);
    EXPECT_TRUE(first->save());
    first.reset();
    PreferenceStore next(&trace());
    ASSERT_TRUE(next.open(dir_.string()));
    EXPECT_FALSE(next.inAnotherInstancesFolder());
    EXPECT_EQ(next.getInt("key0", -1), 2);
    next.setInt("key0", 3);
    EXPECT_TRUE(next.save());
}

TEST_F(PreferenceStoreTest, KilledWhileSavingTheStoreOpensWithACompleteState) {
    constexpr int kKeys = 30;
    std::mt19937 rng(7);
    int sawProgress = 0;
    for (int round = 0; round < 4; ++round) {
        fs::remove_all(dir_);
        saveState(0, kKeys);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves in a loop until killed; tells the parent once the first save is through.
            ::close(ready[0]);
            trace().setKeepInMemory(false);
            PreferenceStore s(&trace());
            if (!s.open(dir_.string())) ::_exit(2);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            for (int i = 1; std::chrono::steady_clock::now() < deadline; ++i) {
                for (int k = 0; k < kKeys; ++k) s.setInt("key" + std::to_string(k), i);
                if (!s.save()) ::_exit(3);
                if (i == 1 && ::write(ready[1], "x", 1) != 1) ::_exit(4);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended on its own with " << status;

        PreferenceStore s(&trace());
        ASSERT_TRUE(s.open(dir_.string()));
        ASSERT_EQ(s.values().size(), static_cast<size_t>(kKeys));
        const int first = s.values().begin()->second;
        for (const auto& [key, value] : s.values()) EXPECT_EQ(value, first) << key;
        if (first > 0) ++sawProgress;
        EXPECT_TRUE(logLines().empty());
    }
    EXPECT_GT(sawProgress, 0);
}

TEST_F(PreferenceStoreTest, ADamagedStoreIsKeptAsideAndTheBackupOrTheDefaultsUsed) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case damages[] = {
        {"garbage", "{\"version\":1,\"values\":{\"key0\":"},
        {"empty", ""},
        {"wrong shape", "[1,2,3]"},
        {"unknown version", "{\"version\":7,\"values\":{}}"},
    };
    for (const Case& damage : damages) {
        for (bool withBackup : {true, false}) {
            SCOPED_TRACE(testing::Message() << damage.what << (withBackup ? ", with backup" : ", no backup"));
            fs::remove_all(dir_);
            saveState(1);
            if (withBackup) saveState(2);
            writeText(store(), damage.text);
            trace().clear();

            PreferenceStore s(&trace());
            ASSERT_TRUE(s.open(dir_.string()));
            EXPECT_EQ(s.getInt("key0", -1), withBackup ? 1 : -1);
            const auto lines = logLines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("store.json.corrupt-1"), std::string::npos) << lines[0];

            // The damaged file is kept as it was, and saving does not touch it.
            const auto aside = filesWith(dir_, "corrupt");
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(readText(aside[0]), damage.text);
            s.setInt("key0", 5);
            ASSERT_TRUE(s.save());
            EXPECT_EQ(readText(aside[0]), damage.text);
            PreferenceStore again(&trace());
            ASSERT_TRUE(again.open(dir_.string()));
            EXPECT_EQ(again.getInt("key0", -1), 5);
        }
    }
}

// One value the game cannot use costs its own key only: every good key is kept, the bad ones are
// named in the log, the file as it was is kept aside and the repaired store is written back at once,
// so a start before the next save still finds the good values (not the older backup).
TEST_F(PreferenceStoreTest, ABadValueLosesOnlyItsOwnKey) {
    struct Case {
        const char* what;
        std::string values;
        std::vector<std::string> dropped;
    };
    const Case cases[] = {
        {"a number written as text",
         R"("CoinsInHand": "1234", "GemsInHand": 7, "unlockedLevel": 12)",
         {"CoinsInHand"}},
        {"a fraction and a number past the int range",
         R"("CoinsInHand": 12.5, "GemsInHand": 7, "unlockedLevel": 12, "Weapon0": 9999999999)",
         {"CoinsInHand", "Weapon0"}},
        {"true, null and an object",
         R"("CoinsInHand": true, "GemsInHand": 7, "unlockedLevel": 12, "a": null, "b": {"c": 1})",
         {"CoinsInHand", "a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        saveState(1);
        saveState(2);  // an older backup, which must not come back
        const std::string text = "{\"version\":1,\"values\":{" + c.values + "}}";
        writeText(store(), text);
        trace().clear();

        for (int start = 0; start < 2; ++start) {
            PreferenceStore s(&trace());
            ASSERT_TRUE(s.open(dir_.string()));
            EXPECT_EQ(s.getInt("GemsInHand", -1), 7);
            EXPECT_EQ(s.getInt("unlockedLevel", -1), 12);
            EXPECT_FALSE(s.hasKey("key0")) << "the backup's values came back";
            for (const std::string& key : c.dropped) EXPECT_FALSE(s.hasKey(key)) << key;
        }
        const auto lines = logLines();
        ASSERT_EQ(lines.size(), 1u) << "the second start finds a sound store";
        for (const std::string& key : c.dropped)
            EXPECT_NE(lines[0].find('"' + key + '"'), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("GemsInHand"), std::string::npos) << lines[0];
        const auto aside = filesWith(dir_, "corrupt");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readText(aside[0]), text);
    }
}

TEST_F(PreferenceStoreTest, AnUnreadableStoreIsKeptAsideLikeADamagedOne) {
    // A folder where the store should be cannot be read, even by root; a pipe would never end (or
    // never start) and is not read at all.
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a folder");
        fs::remove_all(dir_);
        saveState(1);
        saveState(2);
        fs::remove(store());
        if (pipe)
            ASSERT_EQ(::mkfifo(store().c_str(), 0600), 0);
        else
            fs::create_directories(fs::path(store()) / "inside");
        trace().clear();
        PreferenceStore s(&trace());
        ASSERT_TRUE(s.open(dir_.string()));
        EXPECT_EQ(s.getInt("key0", -1), 1);
        ASSERT_EQ(logLines().size(), 1u);
        EXPECT_NE(logLines()[0].find(pipe ? "is not a regular file" : "is a folder"), std::string::npos)
            << logLines()[0];
        if (pipe)
            EXPECT_TRUE(fs::is_fifo(dir_ / "store.json.unreadable-1"));
        else
            EXPECT_TRUE(fs::is_directory(dir_ / "store.json.unreadable-1" / "inside"));
        EXPECT_TRUE(s.save());
    }
}

TEST_F(PreferenceStoreTest, AStoreWithoutReadPermissionIsKeptAside) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    saveState(1);
    saveState(2);
    ASSERT_EQ(::chmod(store().c_str(), 0), 0);
    PreferenceStore s(&trace());
    ASSERT_TRUE(s.open(dir_.string()));
    EXPECT_EQ(s.getInt("key0", -1), 1);
    EXPECT_EQ(logLines().size(), 1u);
    const auto aside = dir_ / "store.json.unreadable-1";
    ASSERT_TRUE(fs::exists(aside));
    ::chmod(aside.c_str(), 0600);
}

TEST_F(PreferenceStoreTest, AnUnusableFolderKeepsProgressInMemoryAndSavesFail) {
    fs::create_directories(dir_);
    writeText(dir_ / "file", "x");
    PreferenceStore s(&trace());
    EXPECT_FALSE(s.open((dir_ / "file" / "saves").string()));
    EXPECT_EQ(logLines().size(), 1u);
    s.setInt("CoinsInHand", 5);
    EXPECT_EQ(s.getInt("CoinsInHand", 0), 5);
    EXPECT_FALSE(s.save());

    PreferenceStore neverOpened(&trace());  // memory only by choice: nothing to fail
    EXPECT_TRUE(neverOpened.save());
}

TEST(PreferenceStoreLocation, CommandLineThenEnvironmentThenUserDataFolder) {
    struct Env {
        const char* name;
        std::string saved;
        bool had;
    };
    std::vector<Env> envs;
    for (const char* name : {"TORCHTOMB_SAVE_DIR", "XDG_DATA_HOME", "HOME"}) {
        const char* v = std::getenv(name);
        envs.push_back({name, v ? v : "", v != nullptr});
    }
    ::setenv("TORCHTOMB_SAVE_DIR", "/env/saves", 1);
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(PreferenceStore::resolveDirectory("/cli"), "/cli");
    EXPECT_EQ(PreferenceStore::resolveDirectory(), "/env/saves");
    ::unsetenv("TORCHTOMB_SAVE_DIR");
    EXPECT_EQ(PreferenceStore::resolveDirectory(), "/xdg/torchtomb");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // ignored, as the XDG rules say
    EXPECT_EQ(PreferenceStore::resolveDirectory(), "/home/someone/.local/share/torchtomb");
    for (const Env& e : envs) {
        if (e.had)
            ::setenv(e.name, e.saved.c_str(), 1);
        else
            ::unsetenv(e.name);
    }
}
