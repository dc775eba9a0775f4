/*
 * Opens an SDL window with an OpenGL 3.3 core context and reports its sizes, driver and fullscreen
 * state. open() goes from display to video driver, window, context and version, and a failure at
 * any stage returns null with a message for the user. Once the GlWindow object exists, its
 * destructor cleans up whichever handles were made. createSharedContext() adds a second context
 * that shares objects such as fences with the first, for swapping from another thread.
 */
#include "frontends/desktop/GlWindow.h"

#include <epoxy/gl.h>

namespace desktop {

namespace {
std::string glString(GLenum name) {
    // glGetString may return null, from which a std::string must not be built.
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "unknown";
}

// What a context of any kind reports, to say what this display offers when 3.3 core is refused.
std::string offeredVersion(SDL_Window* window) {
    // Drops the 3.3 core request made in open(), which would otherwise be refused again here.
    SDL_GL_ResetAttributes();
    SDL_GLContext any = SDL_GL_CreateContext(window);
    if (!any) return std::string("no OpenGL context at all (") + SDL_GetError() + ")";
    std::string v = "OpenGL " + glString(GL_VERSION) + " (" + glString(GL_RENDERER) + ")";
    SDL_GL_DeleteContext(any);
    return v;
}

std::string noDisplay(const std::string& why) {
    return "no display to open a window on (" + why +
           "). Run under a virtual display, e.g. xvfb-run -s \"-screen 0 1280x720x24\" torchtomb ..., "
           "or without a window with --headless.";
}
}  // namespace

std::unique_ptr<GlWindow> GlWindow::open(const Options& options, std::string& message) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // Naming a driver in SDL_VIDEODRIVER skips this test, so "offscreen" works without a display;
    // an empty value counts as unset.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !(asked && *asked)) {
        message = noDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        message = noDisplay(SDL_GetError());
        return nullptr;
    }
    // SDL falls back to drivers that show nothing; only take them when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        // Undone by hand, because there is no GlWindow yet whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        message = noDisplay("only the invisible \"" + driver + "\" video driver is available");
        return nullptr;
    }
    // Set before the window is created, because SDL chooses the window's pixel format from these
    // values.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made after the subsystems are up, as its destructor shuts them down again; the early returns
    // below rely on that.
    std::unique_ptr<GlWindow> w(new GlWindow());
    w->fullscreen_ = options.fullscreen;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        message = std::string("cannot open a window (") + SDL_GetError() +
                  "). On a virtual display give it 24-bit colour: xvfb-run -s \"-screen 0 1280x720x24\" ...";
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        message = "OpenGL 3.3 core is needed; this display offers " + offeredVersion(w->window_) + ".";
        return nullptr;
    }
    const int version = epoxy_gl_version();
    w->version_ = glString(GL_VERSION);
    w->renderer_ = glString(GL_RENDERER);
    // epoxy gives major times ten plus minor, so 3.3 is 33 and 4.6 is 46.
    if (version < 33) {
        message = "OpenGL 3.3 core is needed; this display offers OpenGL " + w->version_ + " (" +
                  w->renderer_ + ").";
        return nullptr;
    }
    // Acts on the current context, which is the one just created.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return w;
}

// The reverse of the order in open(): context, window, then the subsystems. Either handle is null
// when open() failed before making it.
GlWindow::~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool GlWindow::softwareRasteriser() const {
    // Searches within the string because drivers add details such as the LLVM version after the
    // name.
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (renderer_.find(name) != std::string::npos) return true;
    return false;
}

// Sharing is with whichever context is current, so call this on the thread where context_ is
// current. The attribute is reset so that later contexts do not share by accident. The caller owns
// the result, which is null on failure; context_ is made current again in both cases.
SDL_GLContext GlWindow::createSharedContext(std::string& message) {
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext shared = SDL_GL_CreateContext(window_);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (!shared) message = std::string("no second GL context (") + SDL_GetError() + ")";
    // Making a context makes it current.
    SDL_GL_MakeCurrent(window_, context_);
    return shared;
}

// Zero flags mean windowed. The new size is not stored, as the getters below ask SDL on each call.
void GlWindow::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Drawable sizes are in pixels and window sizes in screen units; at a display scale of 2, a window
// 1280 wide can have a drawable 2560 wide.
int GlWindow::drawableWidth() const {
    int w, h;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}
int GlWindow::drawableHeight() const {
    int w, h;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}
int GlWindow::windowWidth() const {
    int w, h;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}
int GlWindow::windowHeight() const {
    int w, h;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

}  // namespace desktop
