/*
 * Takes a desktop run from its arguments to an exit status: it checks them, opens a DesktopApp,
 * loads the first scene and calls frame() until that returns false. Status 2 means that no frame
 * was run; otherwise the app's own status is passed on.
 */
#include "frontends/desktop/DesktopRun.h"

#include <SDL.h>

#include <cstdio>

#include "frontends/desktop/DesktopApp.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

namespace desktop {

int runDesktop(platform::Engine& engine, const DesktopOptions& options, const std::string& firstScene) {
    if (options.width <= 0 || options.height <= 0) {
        std::fprintf(stderr, "torchtomb: the window size must be positive, got %dx%d\n", options.width,
                     options.height);
        return 2;
    }
    // Checked before opening, so a mistyped scene name fails without a window flashing up. An
    // empty name skips both the check and the load.
    if (!firstScene.empty() && !engine.scenes().hasScene(firstScene)) {
        std::fprintf(stderr, "torchtomb: there is no scene \"%s\"\n", firstScene.c_str());
        return 2;
    }
    std::string message;
    auto app = DesktopApp::open(engine, options, message);
    if (!app) {
        std::fprintf(stderr, "torchtomb: %s\n", message.c_str());
        SDL_Quit();
        return 2;
    }
    if (!firstScene.empty()) engine.scenes().loadScene(firstScene);
    while (app->frame()) {
    }
    if (options.benchFrames > 0) {
        std::printf("bench: %d frames at %dx%d (%s): %s\n", options.benchFrames,
                    app->window().drawableWidth(), app->window().drawableHeight(),
                    app->window().glRenderer().c_str(), app->frameStats().summary().c_str());
        std::fflush(stdout);
    }
    const int status = app->exitStatus();
    // The status is read first, and the app must be gone before SDL_Quit, since its destructors
    // still call SDL.
    app.reset();
    SDL_Quit();
    return status;
}

}  // namespace desktop
