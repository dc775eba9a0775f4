// A desktop front end on a private Xvfb for the tests: a small window, no sound, a fixed frame time,
// and helpers to build a tiny scene and to send SDL events as a user would. Tests are skipped, with
// the reason, when the virtual display cannot start.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <memory>
#include <string>

#include "frontends/desktop/DesktopApp.h"
#include "frontends/desktop/VirtualDisplay.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"

namespace desktop::testing {

class DesktopTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        keepGraphicsLibrariesLoaded();
        display_ = new VirtualDisplay();
        started_ = display_->start(reason_, 640, 480);
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
        if (!started_) GTEST_SKIP() << "no virtual display: " << reason_;
    }
    void TearDown() override {
        app_.reset();
        SDL_Quit();
    }

    DesktopApp& open(int width = 320, int height = 240, FramePipelining pipelining = FramePipelining::Auto) {
        DesktopOptions options;
        options.width = width;
        options.height = height;
        options.pipelining = pipelining;
        options.audio = false;
        options.vsync = false;
        std::string message;
        app_ = DesktopApp::open(engine_, options, message);
        if (!app_) ADD_FAILURE() << "the front end did not open: " << message;
        if (app_) app_->setFixedFrameTime(1.0 / 60.0);
        return *app_;
    }
    // Runs frames, keeping the picture of the last one.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            if (i + 1 == n) app_->captureNextFrame();
            app_->frame();
        }
    }
    platform::Camera& camera(platform::Vec3 position = {0, 0, 0}) {
        platform::Object& o = engine_.createObject("Main Camera");
        o.setTag(platform::kMainCameraTag);
        o.setPosition(position);
        return o.addComponent<platform::Camera>();
    }
    // A canvas at one screen pixel per reference pixel, so positions in tests are window pixels.
    platform::Object& canvas() {
        platform::Object& o = engine_.createObject("Canvas");
        auto& c = o.addComponent<platform::Canvas>();
        c.scaleMode = platform::Canvas::ScaleMode::ConstantPixelSize;
        return o;
    }
    platform::Object& element(platform::Object& parent, const char* name, platform::Vec2 centre,
                              platform::Vec2 size) {
        platform::Object& o = engine_.ui().createElement(name, &parent);
        o.getComponent<platform::UiRect>()->place({0, 0}, size, centre);
        return o;
    }

    // SDL events at window pixels (origin top left, as SDL reports them).
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(app_->window().handle());
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(app_->window().handle());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    void finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        e.tfinger.windowID = SDL_GetWindowID(app_->window().handle());
        SDL_PushEvent(&e);
    }
    void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(app_->window().handle());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        SDL_PushEvent(&e);
    }

    // The window system and GL libraries are loaded and unloaded with each window; pinning them keeps
    // their names in the leak checker's reports, so that its suppressions (lsan.supp) can name them.
    static void keepGraphicsLibrariesLoaded() {
        for (const char* lib : {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libEGL.so.1",
                                "libEGL_mesa.so.0", "libGLdispatch.so.0", "libX11.so.6", "libdbus-1.so.3",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }

    static uint8_t red(uint32_t px) { return static_cast<uint8_t>(px >> 24); }
    static uint8_t green(uint32_t px) { return static_cast<uint8_t>(px >> 16); }
    static uint8_t blue(uint32_t px) { return static_cast<uint8_t>(px >> 8); }

    platform::Engine engine_;
    std::unique_ptr<DesktopApp> app_;

    static inline VirtualDisplay* display_ = nullptr;
    static inline bool started_ = false;
    static inline std::string reason_;
};

}  // namespace desktop::testing
