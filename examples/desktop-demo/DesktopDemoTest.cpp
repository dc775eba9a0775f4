// The desktop demo's program on a private Xvfb: each of its scenes, and a level file seen from above,
// draws a picture of the window's size and more than one colour.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "frontends/desktop/DesktopFixture.h"

namespace {

// The fixture's private Xvfb (the program inherits its DISPLAY); skipped, with the reason, without one.
class DesktopDemo : public desktop::testing::DesktopTest, public testing::WithParamInterface<const char*> {};

TEST_P(DesktopDemo, DrawsItsPictureInTheWindow) {
    const std::string shot = testing::TempDir() + "torchtomb_demo_" + std::to_string(getpid()) + ".png";
    std::remove(shot.c_str());
    // Under the sanitizers the GL driver's own allocations outlive its unloading at exit, where the leak
    // checker cannot name them: the program is not leak-checked here (as the game's window test does).
    const std::string command =
        "LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 '" + std::string(TT_DEMO_BINARY) + "' " +
        GetParam() + " --no-audio --window 320x240 --frames 5 --screenshot '" + shot + "' >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no picture in " << shot;
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    std::set<uint32_t> colours;
    for (int i = 0; i < width * height; i += 97) {
        const unsigned char* p = pixels + 4 * i;
        colours.insert((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 8u) << "a flat picture: nothing was drawn";
}

INSTANTIATE_TEST_SUITE_P(Scenes, DesktopDemo,
                         testing::Values("--scene Demo", "--scene RenderBench",
                                         "--level '" TT_SOURCE_DIR "/content/levels/level-00.json'"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0   ? "Demo"
                                                : info.index == 1 ? "RenderBench"
                                                                  : "LevelFile");
                         });

}  // namespace
