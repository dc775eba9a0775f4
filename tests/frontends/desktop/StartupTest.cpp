// How the desktop program starts and ends: no display or an old GL give status 2 with a message that
// says what to do; a screenshot run writes a PNG; a benchmark run prints its frame times.
#include <gtest/gtest.h>
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "DesktopFixture.h"
#include "frontends/desktop/DesktopApp.h"
#include "frontends/desktop/DesktopRun.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Trace.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace desktop::testing {
namespace {

// Sets an environment variable (or removes it) for the scope of a test.
class ScopedEnv {
  public:
    // The old value is copied into a std::string before the variable changes, since the pointer
    // getenv returns may not survive a setenv or unsetenv. old_ stays empty when the variable was
    // not set at all, which is distinct from set to an empty string. A null `value` removes the
    // variable for the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Held as a pointer and not copied, so the name has to outlive the guard. The tests here pass
    // string literals.
    const char* name_;
    std::optional<std::string> old_;
};

// The scene these runs start in: a camera before a lit box, and a line of text on a canvas.
constexpr const char* kRoom = "Room";
// The builder captures nothing and takes the engine from the build, so it keeps no reference into
// this call.
void registerRoom(Engine& engine) {
    engine.scenes().registerScene(kRoom, [](SceneBuild& build) {
        Engine& e = build.engine();
        Object& camera = e.createObject("Main Camera");
        camera.setTag(platform::kMainCameraTag);
        camera.addComponent<Camera>();
        e.createObject("Ambient").addComponent<Light>(Light::Kind::Ambient, Color{1, 1, 1, 1}, 0.4f);
        Object& torch = e.createObject("Torch");
        torch.setPosition({0.8f, 0.5f, 1.5f});
        torch.addComponent<Light>(Light::Kind::Point, Color{1, 0.8f, 0.5f, 1}, 3.f, 6.f);
        Object& box = e.createObject("Box");
        box.setPosition({0, 0, 3});
        box.addComponent<MeshRenderer>(Shape::Box, Vec3(1), Material::create({0.8f, 0.6f, 0.3f, 1}));
        Object& canvas = e.createObject("Canvas");
        canvas.addComponent<Canvas>();
        Object& label = e.ui().createElement("Label", &canvas);
        label.getComponent<UiRect>()->place({0.5f, 1}, {300, 60}, {0, -40});
        label.addComponent<Text>().text = "The room";
    });
}

// Runs `body` on this thread pinned to its first `count` allowed cores, then restores the thread's
// cores. False when the thread has fewer.
bool onCores(int count, const std::function<void()>& body) {
    // Pid 0 means the calling thread. The count is checked before anything changes, so a false
    // return means that `body` did not run and the cores are as they were.
    cpu_set_t all, some;
    if (sched_getaffinity(0, sizeof(all), &all) != 0 || CPU_COUNT(&all) < count) return false;
    CPU_ZERO(&some);
    // Core ids need not start at 0 or be contiguous. With cores 2, 5 and 7 allowed and a count of
    // 2, the set becomes 2 and 5.
    for (int c = 0, n = 0; c < CPU_SETSIZE && n < count; ++c)
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &some);
            ++n;
        }
    sched_setaffinity(0, sizeof(some), &some);
    body();
    // Later tests run on this same thread and would otherwise inherit the narrowed set.
    sched_setaffinity(0, sizeof(all), &all);
    return true;
}

TEST(DesktopStart, RasteriserThreadsAreDoubledOnFewCoresAndAValueAlreadySetIsKept) {
    struct Case {
        const char* already;  // LP_NUM_THREADS before, or null
        int cores;
        const char* expected;  // in force after, or null for unset
    };
    // kFewCores + 1 is the first count past the limit, where an unset variable stays unset. The
    // "0" row shows that a value counts as set by being present, not by being positive.
    const Case cases[] = {
        {nullptr, 1, "2"}, {nullptr, 2, "4"}, {nullptr, DesktopApp::kFewCores + 1, nullptr},
        {"7", 2, "7"},     {"0", 2, "0"},     {"3", DesktopApp::kFewCores + 1, "3"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each case starts from its own value and the previous
        // one comes back at the end of the round, also when the round is cut short by `continue`
        // or a failed ASSERT.
        ScopedEnv env("LP_NUM_THREADS", c.already);
        std::string returned;
        // A machine with too few cores for a case skips that case without failing. Both the
        // returned text and the environment are checked afterwards, because they have to agree:
        // the same number, or "" for a variable left unset.
        if (!onCores(c.cores, [&] { returned = DesktopApp::chooseRasteriserThreads(); })) continue;
        const char* now = std::getenv("LP_NUM_THREADS");
        SCOPED_TRACE(std::to_string(c.cores) + " cores, before " + (c.already ? c.already : "unset"));
        if (c.expected) {
            ASSERT_NE(now, nullptr);
            EXPECT_STREQ(now, c.expected);
            EXPECT_EQ(returned, c.expected);
        } else {
            EXPECT_EQ(now, nullptr);
            EXPECT_EQ(returned, "");
        }
    }
}

TEST(DesktopStart, WithoutADisplayItSaysSoAndExitsWithTwo) {
    // All three have to go: SDL can reach a display through X11 or Wayland, and a driver named in
    // SDL_VIDEODRIVER may need no display at all.
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
        driver("SDL_VIDEODRIVER", nullptr);
    Engine engine;
    registerRoom(engine);
    ::testing::internal::CaptureStderr();
    const int status = runDesktop(engine, DesktopOptions{}, kRoom);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("xvfb-run"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

class DesktopRunTest : public DesktopTest {
  protected:
    // Tests start from these options and change only the field they are about. The size is also
    // what the PNG check expects.
    DesktopOptions quiet() {
        DesktopOptions o;
        o.width = 320;
        o.height = 240;
        o.audio = false;
        return o;
    }
};

TEST_F(DesktopRunTest, AGlBelowThreeThreeIsNamedAndExitsWithTwo) {
    // Mesa reads this when it creates a context, so it has to be set before the run opens its
    // window.
    ScopedEnv old("MESA_GL_VERSION_OVERRIDE", "3.0");
    registerRoom(engine_);
    ::testing::internal::CaptureStderr();
    const int status = runDesktop(engine_, quiet(), kRoom);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find("OpenGL 3.3 core is needed"), std::string::npos) << err;
    EXPECT_NE(err.find("3.0"), std::string::npos) << err;
}

TEST_F(DesktopRunTest, AScreenshotRunWritesThePngAndExitsWithZero) {
    registerRoom(engine_);
    const std::string path = ::testing::TempDir() + "desktop-screenshot.png";
    // Removes the picture of an earlier run, so that a file found below was written by this one.
    std::remove(path.c_str());
    DesktopOptions o = quiet();
    o.screenshotPath = path;
    o.screenshotFrames = 3;
    EXPECT_EQ(runDesktop(engine_, o, kRoom), 0);

    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    // A PNG opens with an 8-byte signature, then the length and type of its IHDR chunk (4 bytes
    // each), then width and height, so 24 bytes are enough. Starting from zeros makes a short file
    // fail the checks.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), 3), "PNG");
    // PNG numbers are big-endian: a width of 320 is stored as 00 00 01 40, which gives 256 + 64.
    // The bytes are unsigned, so none is sign-extended when shifted.
    const auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 320);
    EXPECT_EQ(be32(20), 240);
}

TEST_F(DesktopRunTest, ABenchmarkRunPrintsMedianAndPercentileFrameTimes) {
    registerRoom(engine_);
    DesktopOptions o = quiet();
    // Only the labels of the report are checked below, as the times depend on the machine.
    o.benchFrames = 5;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(runDesktop(engine_, o, kRoom), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("median"), std::string::npos) << out;
    EXPECT_NE(out.find("95th percentile"), std::string::npos) << out;
    EXPECT_NE(out.find("frames per second"), std::string::npos) << out;
}

TEST_F(DesktopRunTest, WithoutASoundDeviceTheGameWarnsOnceAndGoesOnSilent) {
    // SDL has no driver of this name, so opening the sound fails even on a machine with a sound
    // card.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    platform::engine().trace().setKeepInMemory(true);
    DesktopOptions o = quiet();
    o.audio = true;
    std::string message;
    // Opened directly and not through runDesktop, so that the app is still there to be asked about
    // its audio. The three frames give a repeated warning the chance to show up in the count.
    auto app = DesktopApp::open(engine_, o, message);
    ASSERT_TRUE(app) << message;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(app->frame());
    EXPECT_FALSE(app->audio().isOpen());
    EXPECT_FALSE(engine_.audio().hasDevice());
    int warnings = 0;
    // The kind is tested first because the events are const here, and reading a missing key of a
    // const json value is undefined.
    for (const auto& e : platform::engine().trace().events())
        if (e.kind == "log" &&
            e.data["line"].get<std::string>().find("no output device") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace desktop::testing
