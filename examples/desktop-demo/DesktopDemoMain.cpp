// Tries the desktop front end on its own: torchtomb_desktop_demo [--scene Demo|RenderBench | --level FILE]
// [--screenshot FILE --frames N] [--bench-frames N] [--window WxH] [--fullscreen] [--no-audio].
// --level shows a level file's content from above, to look at it. The game's program is src/app.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DemoScene.h"
#include "frontends/desktop/DesktopRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "scenes/LevelBuilder.h"

int main(int argc, char** argv) {
    desktop::DesktopOptions options;
    std::string scene = "Demo";
    std::string level;  // a level file, shown from above (to look at the game's content)
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--scene")
            scene = next();
        else if (a == "--level")
            level = next();
        else if (a == "--screenshot")
            options.screenshotPath = next();
        else if (a == "--frames")
            options.screenshotFrames = std::atoi(next().c_str());
        else if (a == "--bench-frames")
            options.benchFrames = std::atoi(next().c_str());
        else if (a == "--fullscreen")
            options.fullscreen = true;
        else if (a == "--no-audio")
            options.audio = false;
        else if (a == "--window") {
            std::string v = next();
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
    demo::registerDemoScenes(engine);
    if (!level.empty()) {
        engine.scenes().registerScene("Level", [level](platform::SceneBuild& build) {
            platform::Engine& e = build.engine();
            if (platform::Object* t = LevelBuilder::load(e, level)) e.instantiate(*t);
            platform::Object& cam = e.createObject("Main Camera");
            cam.setTag(platform::kMainCameraTag);
            cam.addComponent<platform::Camera>();
            cam.setPosition({0, 12, -16});
            cam.lookAt({0, 0, 0});
        });
        scene = "Level";
    }
    return desktop::runDesktop(engine, options, scene);
}
