// The desktop front end's entry point, called by the program's main: open a window and play a scene.
#pragma once

#include <functional>
#include <string>

namespace platform {
class Engine;
}

namespace desktop {

// Whether frames are shown from a thread of their own while the next one is built (FramePipeline):
// by default where the GL is a software rasteriser, the one place where it pays.
enum class FramePipelining { Auto, On, Off };

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string screenshotPath;  // with screenshotFrames: render that many frames, write a PNG, exit 0
    int screenshotFrames = 0;
    int benchFrames = 0;   // run that many frames, print median and 95th percentile frame time, exit 0
    float volume = 1;      // the front end's master volume, 0..1; M mutes
    bool audio = true;     // open a sound device (tests leave it closed)
    bool vsync = true;     // off for screenshots and benchmarks, which run as fast as they can
    double frameTime = 0;  // a fixed frame time in seconds (scripted runs); 0: the clock's
    FramePipelining pipelining = FramePipelining::Auto;

    // Writes a PNG of the frame just drawn to `path`; returns an empty string, or why it could not.
    using Screenshot = std::function<std::string(const std::string& path)>;
    // A script that drives the run frame by frame (a scenario): called before the first frame (when
    // there is no picture yet) and after each frame, before it is shown. False ends the run.
    std::function<bool(const Screenshot& shoot)> betweenFrames;
    // Runs the engine's frame of `seconds` in the engine's place (a recording, a replay); empty: the
    // engine's own frame.
    std::function<void(double seconds)> runFrame;
};

// Opens the window and runs the engine's frames until the game quits or the window closes; returns the
// process exit status (2 with a clear message when there is no display or GL < 3.3).
int runDesktop(platform::Engine& engine, const DesktopOptions& options, const std::string& firstScene);

}  // namespace desktop
