// The browser front end around one engine: the page's WebGL 2 canvas with the shared renderer, Web
// Audio, and the page's pointers, keys and life events fed into the engine. The page (shell/page.js)
// owns the events and calls in through the functions of WebMain; the browser owns the loop and calls
// frame() once per animation frame.
#pragma once

#include <functional>

#include <memory>
#include <string>
#include <string_view>

#include "frontends/gl/GlRenderer.h"
#include "frontends/gl/InterfaceDrawer.h"
#include "frontends/web/WebAudio.h"
#include "platform/core/Engine.h"
#include "platform/input/Key.h"

namespace web {

class WebHost : public platform::Presenter {
  public:
    // `withSound` false: a scripted run, silent as headless ones are.
    WebHost(platform::Engine& engine, bool withSound);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Creates the renderer on the page's current WebGL 2 context; false with the reason.
    bool startRenderer(std::string& error);
    // The context went away (the phone put the tab away, the GPU was reset): nothing is drawn until
    // it comes back, when everything is uploaded again from what the game keeps.
    void contextLost();
    bool contextRestored(std::string& error);
    bool hasContext() const { return renderer_ != nullptr; }

    // The drawing buffer in device pixels and the safe area's insets in the same pixels.
    void resize(int width, int height, float insetLeft, float insetRight, float insetBottom, float insetTop);
    int width() const { return width_; }
    int height() const { return height_; }

    // Pointers in drawing-buffer pixels from the bottom left; `cancelled` for a finger the system took.
    void pointer(int kind, int id, float x, float y);
    void key(std::string_view code, bool down, bool repeat);
    void text(std::string_view utf8);
    // The page was put away (another app, the lock screen) or came back.
    void pageHidden(bool hidden);
    // The browser's Back: the game's back key, once.
    void back();
    // The page's gamepad (the standard layout): its buttons as PadButton bits and its left stick,
    // x right and y up.
    void pad(bool connected, int buttons, float x, float y);

    // One frame of `seconds`; drawn unless `draw` is false (a scripted run between its shown frames).
    void frame(double seconds, bool draw = true);
    // Runs the engine's frame in the engine's place (a recording, a replay); empty: the engine's own.
    std::function<void(double seconds)> runFrame;
    void draw(platform::Engine& engine) override;

    WebAudio* audio() { return audio_.get(); }
    static platform::Key keyFor(std::string_view code);

  private:
    platform::Engine& engine_;
    std::unique_ptr<gl::GlRenderer> renderer_;
    gl::InterfaceDrawer interface_;
    std::unique_ptr<WebAudio> audio_;
    int width_ = 1, height_ = 1;
    bool drawing_ = true;
};

}  // namespace web
