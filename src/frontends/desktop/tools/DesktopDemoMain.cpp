// Tries the desktop front end on its own: torchtomb_desktop_demo [--scene NAME] [--screenshot FILE
// --frames N] [--bench-frames N] [--window WxH] [--fullscreen]. The game's program is src/app.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frontends/desktop/DesktopRun.h"
#include "platform/core/Engine.h"

// Reads the options from left to right, so a repeated one overrides the earlier. A bad command
// line ends with 2 before the engine is built; otherwise the exit code is what runDesktop()
// returns.
int main(int argc, char** argv) {
    desktop::DesktopOptions options;
    std::string scene = "Demo";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option and moves the loop's own i past it, so the value is
        // not read as an option. With "--scene Demo --fullscreen", i goes from 1 to 2 and the loop
        // goes on at 3.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--scene") scene = next();
        else if (a == "--screenshot") options.screenshotPath = next();
        else if (a == "--frames") options.screenshotFrames = std::atoi(next().c_str());
        else if (a == "--bench-frames") options.benchFrames = std::atoi(next().c_str());
        else if (a == "--fullscreen") options.fullscreen = true;
        else if (a == "--no-audio") options.audio = false;
        else if (a == "--window") {
            std::string v = next();
            // Both numbers must be read: "800x600" converts two, "800" only one and is refused.
            if (std::sscanf(v.c_str(), "%dx%d", &options.width, &options.height) != 2) {
                std::fprintf(stderr, "--window takes WxH, got %s\n", v.c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    platform::Engine engine;
    desktop::registerDemoScene(engine);
    return desktop::runDesktop(engine, options, scene);
}
