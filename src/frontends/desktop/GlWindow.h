// The desktop window and its OpenGL 3.3 core context (SDL2, libepoxy): resizable, high-DPI aware,
// fullscreen on request. Opening explains itself when there is no display or the GL is too old.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace desktop {

class GlWindow {
  public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        bool vsync = true;
        std::string title = "torchtomb";
    };

    // Returns nullptr with `message` set when no window can be had; the program then exits with 2.
    static std::unique_ptr<GlWindow> open(const Options& options, std::string& message);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    void swap() { SDL_GL_SwapWindow(window_); }
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }

    // Size in GL pixels (what the renderer draws) and in window units (what mouse events report).
    int drawableWidth() const;
    int drawableHeight() const;
    int windowWidth() const;
    int windowHeight() const;

    const std::string& glVersion() const { return version_; }
    const std::string& glRenderer() const { return renderer_; }
    // Whether the GL runs on the CPU (Mesa's llvmpipe or softpipe).
    bool softwareRasteriser() const;

    // A second GL context that shares this one's objects, for another thread; this one stays current
    // here. Returns nullptr with `message` set when the display refuses it. The caller deletes it.
    SDL_GLContext createSharedContext(std::string& message);

  private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
    std::string version_, renderer_;
};

}  // namespace desktop
