// Links, quitting and the device platform.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Exercises how the application object of an engine handles links, quit requests and the reported
// device platform. The fixture holds its own Engine, and GoogleTest builds a new fixture for each
// test, so recorded links, the quit flag and trace events start fresh. Tests call the application,
// then read the outcome back from the in-memory trace through events(). Links are recorded by
// default and go to an external program after a switch to Launch mode.
class ApplicationTest : public testing::Test {
  protected:
    void SetUp() override {
        Log::setQuiet(true);
        engine.trace().setKeepInMemory(true);
    }
    // Quiet is set through a static call and so outlives the fixture's engine. GoogleTest runs
    // this even after a failed ASSERT, so later tests get their log output back.
    void TearDown() override { Log::setQuiet(false); }
    std::vector<TraceEvent> events(const char* kind) const {
        std::vector<TraceEvent> out;
        for (const auto& e : engine.trace().events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    Engine engine;
};

}  // namespace

TEST_F(ApplicationTest, RefusesAnythingButPlainWebLinks) {
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "data:text/html,<b>hi</b>",
        "ftp://example.com/file",
        "https://example.com/a b",
        "https://example.com/\nLocation: elsewhere",
        "https://example.com/\t",
        "https://example.com/$(reboot)",
        "https://example.com/`id`",
        "https://example.com/'quoted'",
        "https://example.com/%zz",
        "https://",
        "https:///path",
        "https://@/path",
        "http:/example.com",
        " https://example.com",
        "https://example.com/caf\xc3\xa9",
        "https://example.com/\xff",
        "",
    };
    Application& app = engine.application();
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        // Without this, the counts below would add up over the loop: the second link would find
        // two url events.
        engine.trace().clear();
        EXPECT_FALSE(app.openUrl(url));
        const auto urls = events("url");
        ASSERT_EQ(urls.size(), 1u);
        const std::string_view text(url);
        // Only pure ASCII links are compared with the trace, because stray bytes are stored there
        // in escaped form.
        if (std::all_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            EXPECT_EQ(urls[0].data["url"], url);
        }
        EXPECT_EQ(urls[0].data["opened"], false);
        EXPECT_EQ(events("log").size(), 1u);
    }
    EXPECT_TRUE(app.recordedUrls().empty());
}

TEST_F(ApplicationTest, ARefusedLinkWithStrayBytesStillReachesTheTraceFile) {
    const fs::path file = fs::temp_directory_path() / ("url-trace-" + std::to_string(::getpid()) + ".jsonl");
    ASSERT_TRUE(engine.trace().openFile(file.string()));
    EXPECT_FALSE(engine.application().openUrl("https://example.com/\xff\n"));
    // Closed before reading, so that buffered lines are in the file.
    engine.trace().closeFile();
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The byte 0xff becomes the four characters \xff, whose backslash JSON then doubles. The
    // newline needs only JSON's own \n, hence one backslash there.
    EXPECT_NE(text.str().find(R"("url":"https://example.com/\\xff\n")"), std::string::npos) << text.str();
    fs::remove(file);
}

TEST_F(ApplicationTest, HeadlessRunsRecordAcceptedLinks) {
    const std::vector<std::string> accepted = {
        "https://torchtomb.example.com/more-games?page=2&hl=en",
        "HTTP://Example.com",
        "https://example.com/privacy-policy.html#top",
        "http://[::1]:8080/x%20y",
    };
    Application& app = engine.application();
    for (const auto& url : accepted) EXPECT_TRUE(app.openUrl(url)) << url;
    // Order and spelling must both survive: the upper-case scheme in the second link is not
    // normalised.
    EXPECT_EQ(app.recordedUrls(), accepted);
    const auto urls = events("url");
    ASSERT_EQ(urls.size(), accepted.size());
    for (const auto& e : urls) EXPECT_EQ(e.data["opened"], true);
    EXPECT_TRUE(events("log").empty());
}

TEST_F(ApplicationTest, LaunchingHandsTheLinkToTheOpenerAsOneArgument) {
    // A stand-in opener on PATH writes down how many arguments it got and the first one.
    const char* base = std::getenv("TORCHTOMB_SAVE_DIR");
    fs::path dir = fs::path(base && *base ? base : fs::temp_directory_path().string()) /
                   ("opener-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "xdg-open";
    const fs::path record = dir / "args";
    {
        std::ofstream out(script);
        // The script writes to a .part file and renames it, so the record appears only when
        // complete and the polling loop can't read half of it.
        out << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" << record.string() << ".part\" && mv \""
            << record.string() << ".part\" \"" << record.string() << "\"\n";
    }
    ::chmod(script.c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string saved = oldPath ? oldPath : "";
    ::setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);

    Application& app = engine.application();
    app.setUrlMode(Application::UrlMode::Launch);
    // A shell would split this at ; and & and trip over the parentheses. An argument count of 1
    // with the full text shows that none interpreted it.
    const std::string url = "https://example.com/a;b&c=d(e)*";
    EXPECT_TRUE(app.openUrl(url));
    ::setenv("PATH", saved.c_str(), 1);

    // The opener is a separate process that may finish after openUrl returns. If the deadline
    // passes, the text read is empty and the comparison fails instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url);
    EXPECT_TRUE(app.recordedUrls().empty());
    fs::remove_all(dir);
}

TEST_F(ApplicationTest, QuitIsTracedAndThePlatformCanPretend) {
    Application& app = engine.application();
    EXPECT_FALSE(app.quitRequested());
    app.quit();
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(events("quit").size(), 1u);

    EXPECT_EQ(app.platform(), DevicePlatform::Linux);
    EXPECT_FALSE(app.isMobile());
    DevicePlatform p = DevicePlatform::Linux;
    ASSERT_TRUE(parseDevicePlatform("Android", p));
    app.setPlatform(p);
    EXPECT_EQ(app.platform(), DevicePlatform::Android);
    EXPECT_TRUE(app.isMobile());
    EXPECT_FALSE(parseDevicePlatform("windows", p));
    // A failed parse leaves its output alone: p still holds Android from the successful call.
    EXPECT_EQ(p, DevicePlatform::Android);
}
