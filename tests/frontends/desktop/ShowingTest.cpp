// What the window shows: each frame as it was drawn and in its turn, whether the frames are swapped in
// on the main thread or shown from a thread of their own.
#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/resource.h>

#include <vector>

#include "DesktopFixture.h"

using namespace platform;

namespace desktop::testing {
namespace {

// The pixel the X server holds for the window at (x, y) from its top left, as 0xRRGGBB.
unsigned long onScreen(SDL_Window* window, int x, int y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return ~0ul;
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
    XDestroyImage(image);
    return pixel;
}

class Showing : public DesktopTest, public ::testing::WithParamInterface<FramePipelining> {};

TEST_P(Showing, TheWindowShowsEachFrameOnceItIsDrawnAndInItsTurn) {
    DesktopApp& app = open(320, 240, GetParam());
    // The test display's GL is the software rasteriser, where the pipeline is the default.
    EXPECT_EQ(app.pipelined(), GetParam() != FramePipelining::Off);
    Camera& cam = camera();
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    const unsigned long shown[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    for (int i = 0; i < 4; ++i) {
        cam.background = colours[i];
        frames();
        app.waitUntilShown();
        EXPECT_EQ(onScreen(app.window().handle(), 160, 120), shown[i]) << "frame " << i;
        EXPECT_EQ(app.pixel(160, 120) >> 8, shown[i]) << "frame " << i;
    }
}

TEST_F(DesktopTest, WithFramesShownFromTheirOwnThreadTheRasterisersWorkersYieldToTheGame) {
    DesktopApp& app = open();
    ASSERT_TRUE(app.pipelined());
    camera();
    frames(3);
    const std::vector<id_t> workers = DesktopApp::rasteriserThreads();
    for (const id_t thread : workers)
        EXPECT_EQ(getpriority(PRIO_PROCESS, thread), DesktopApp::kRasteriserNice) << "thread " << thread;
    if (workers.empty()) GTEST_SKIP() << "the rasteriser runs without workers here (LP_NUM_THREADS=0)";
}

INSTANTIATE_TEST_SUITE_P(Ways, Showing, ::testing::Values(FramePipelining::Auto, FramePipelining::Off),
                         [](const auto& info) {
                             return info.param == FramePipelining::Off ? "SwappedOnTheMainThread"
                                                                       : "ShownFromItsOwnThread";
                         });

}  // namespace
}  // namespace desktop::testing
