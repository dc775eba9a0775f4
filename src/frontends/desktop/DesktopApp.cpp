/*
 * Drives one engine from a real window: open() builds the window, renderer and sound, and frame()
 * then polls events, runs the engine, pumps audio and puts the picture on screen. Drawing happens
 * inside the engine's frame through draw(), which the engine reaches because open() registers the
 * app as its presenter. With a FramePipeline the swap runs on another thread, so a read-back or
 * texture upload settles the pipeline first. Screenshot, benchmark and scripted runs use the same
 * frame path and end it by clearing running_.
 */
#include "frontends/desktop/DesktopApp.h"

#include <stb_image_write.h>

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/ui/Ui.h"

namespace desktop {

namespace {
constexpr double kMaxFrameTime = 0.1;  // a stall (a dragged window, a breakpoint) is not a leap in the game
}

DesktopApp::DesktopApp(platform::Engine& engine, const DesktopOptions& options)
    : engine_(engine), options_(options), audio_(engine.audio()), input_(engine) {}

// Members go in reverse order of declaration, and that order matters: the renderer, whose upload
// hook holds a raw pointer to the pipeline, goes before the pipeline, and the pipeline joins its
// thread before the window it swaps is destroyed.
DesktopApp::~DesktopApp() {
    input_.closePad();
    // The engine outlives the app, so it must not keep a pointer to it.
    engine_.setPresenter(nullptr);
}

// For example, 2 usable cores give "4" and 4 give "8", while 8 cores are above kFewCores and give
// an empty string with the environment untouched.
std::string DesktopApp::chooseRasteriserThreads() {
    constexpr const char* kName = "LP_NUM_THREADS";
    if (const char* set = std::getenv(kName)) return set;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // The affinity mask counts the cores this process may run on, so a process pinned to 2 cores
    // of a large machine is treated as having 2.
    if (sched_getaffinity(0, sizeof(cores), &cores) != 0) return {};
    const int count = CPU_COUNT(&cores);
    if (count < 1 || count > kFewCores) return {};
    const std::string threads = std::to_string(2 * count);
    setenv(kName, threads.c_str(), 0);
    return threads;
}

// Finds the workers by thread name: a task directory 4242 whose comm file reads "llvmpipe-0"
// yields the id 4242.
std::vector<id_t> DesktopApp::rasteriserThreads() {
    std::vector<id_t> threads;
#ifdef __linux__
    std::error_code error;
    // With the error code, a task directory that cannot be opened gives an empty loop instead of
    // an exception.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A thread may end between the listing and this read; getline then fails and the thread is
        // skipped.
        if (std::getline(comm, name) && name.rfind("llvmpipe-", 0) == 0)
            threads.push_back(static_cast<id_t>(std::strtoul(task.path().filename().c_str(), nullptr, 10)));
    }
#endif
    return threads;
}

// On Linux the nice value belongs to the thread, so PRIO_PROCESS with a thread id changes that one
// worker and leaves the main thread alone. Raising the value needs no privilege, but an ordinary
// process may not be able to lower it again.
int DesktopApp::lowerRasteriserPriority() {
    int lowered = 0;
    for (const id_t thread : rasteriserThreads())
        if (setpriority(PRIO_PROCESS, thread, kRasteriserNice) == 0) ++lowered;
    return lowered;
}

std::unique_ptr<DesktopApp> DesktopApp::open(platform::Engine& engine, const DesktopOptions& options,
                                             std::string& message) {
    // Touch and mouse stay apart: each finger is its own pointer, and no finger also moves the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Must come before the window is opened, since Mesa reads the variable when the GL context is
    // made.
    chooseRasteriserThreads();
    std::unique_ptr<DesktopApp> app(new DesktopApp(engine, options));
    GlWindow::Options w;
    w.width = options.width;
    w.height = options.height;
    w.fullscreen = options.fullscreen;
    // Waiting for the display would hide the real frame time in a benchmark and slow down a
    // screenshot run.
    w.vsync = options.vsync && options.benchFrames <= 0 && options.screenshotPath.empty();
    app->window_ = GlWindow::open(w, message);
    if (!app->window_) return nullptr;
    std::string warning;
    if (!app->renderer_.init(message, warning)) {
        message = "the renderer cannot start: " + message;
        return nullptr;
    }
    if (!warning.empty()) platform::Log::line("desktop: " + warning);
    if (options.pipelining == FramePipelining::On ||
        (options.pipelining == FramePipelining::Auto && app->window_->softwareRasteriser())) {
        std::string why;
        // Started after the renderer is ready. If it cannot start, pipeline_ stays null and
        // frame() swaps on this thread, so the failure is logged and does not end the run.
        app->pipeline_ = FramePipeline::start(*app->window_, w.vsync, why);
        if (app->pipeline_)
            app->renderer_.setBeforeTextureUpload([p = app->pipeline_.get()] { p->settle(); });
        else
            platform::Log::line("desktop: frames are swapped in on the main thread: " + why);
    }
    if (options.audio) {
        app->audio_.open();
        app->audio_.setVolume(options.volume);
    } else {
        engine.audio().setHasDevice(false);
    }
    // Screenshots and benchmarks step by 1/60 s so that their frames repeat; an explicit
    // frameTime, tested next, overrides that.
    if (!options.screenshotPath.empty() || options.benchFrames > 0) app->fixedFrameTime_ = 1.0 / 60.0;
    if (options.frameTime > 0) app->fixedFrameTime_ = options.frameTime;
    SDL_StartTextInput();
    // Gamepads: those plugged in now arrive as added events, like those plugged in later.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        platform::Log::line(std::string("desktop: no gamepads (") + SDL_GetError() + ")");
    // Registered after the last point where open() can fail, so the engine is not handed an app
    // without a window or renderer.
    engine.setPresenter(app.get());
    // Taken last, so that the set-up above does not count towards the first frame's time.
    app->lastCounter_ = SDL_GetPerformanceCounter();
    return app;
}

// Quit and window events end here; all others, including the front end's own keys, go on to the
// input bridge.
void DesktopApp::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) running_ = false;
            return;
        case SDL_KEYDOWN:
            // The front end's own keys; the game sees them too.
            if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_F11) window_->toggleFullscreen();
            // With a text field focused, M is a letter being typed and must not mute. Key repeats
            // are skipped so that holding the key toggles once.
            if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_m && !engine_.ui().focusedField())
                audio_.toggleMute();
            break;
        default:
            break;
    }
    input_.handle(e);
}

bool DesktopApp::frame() {
    if (!running_) return false;
    // A script's work before the first frame (its first scene is live, its steps at 0 are due).
    if (frames_ == 0 && !scriptBegun_ && options_.betweenFrames) {
        scriptBegun_ = true;
        const DesktopOptions::Screenshot none = [](const std::string&) {
            return std::string("no frame has been drawn yet");
        };
        if (!options_.betweenFrames(none)) running_ = false;
        if (!running_) return false;
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // The first frames build the scene and fill the glyph atlas; a benchmark measures the steady state.
    const uint64_t warmup = options_.benchFrames >= 30 ? 10 : 0;
    if (frames_ > warmup) stats_.add(static_cast<double>(now - frameStart_) / freq);
    frameStart_ = now;
    double dt = static_cast<double>(now - lastCounter_) / freq;
    lastCounter_ = now;
    // A stall of 2.5 s advances the game by 0.1 s. A fixed step ignores the clock, yet
    // lastCounter_ still moves on, so going back to the clock causes no jump.
    dt = fixedFrameTime_ > 0 ? fixedFrameTime_ : std::clamp(dt, 0.0, kMaxFrameTime);

    // Set before polling, because SDL reports the mouse in window units while the interface is
    // laid out in drawable pixels; on a high-DPI display the two sizes differ.
    input_.setScale(window_->windowWidth(), window_->windowHeight(), window_->drawableWidth(),
                    window_->drawableHeight());
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    if (!running_) return false;
    // The size is asked for again after the events, since one of them may have resized the window.
    engine_.ui().setScreenSize(window_->drawableWidth(), window_->drawableHeight());

    if (options_.runFrame)
        options_.runFrame(dt);
    else
        engine_.frame(dt);
    audio_.pump();
    ++frames_;
    // The script sees the frame's picture while it is still in the back buffer.
    if (options_.betweenFrames) {
        const DesktopOptions::Screenshot shoot = [this](const std::string& path) {
            if (pipeline_) pipeline_->settle();
            renderer_.readPixels(capture_, captureWidth_, captureHeight_);
            std::string error;
            return writeScreenshot(path, error) ? std::string() : error;
        };
        if (!options_.betweenFrames(shoot)) running_ = false;
    }
    // A screenshotFrames of 0 counts as 1, so the first frame is the one kept.
    const bool screenshotNow = !options_.screenshotPath.empty() &&
                               frames_ == static_cast<uint64_t>(std::max(1, options_.screenshotFrames));
    // The back buffer is read before the swap, after which its content is undefined.
    if (captureNext_ || screenshotNow) {
        if (pipeline_) pipeline_->settle();
        renderer_.readPixels(capture_, captureWidth_, captureHeight_);
        captureNext_ = false;
    }
    // show() returns once the frame is handed over, whereas swap() presents it on this thread. The
    // workers may not exist yet after the first frame, so the search is repeated until one is
    // lowered or ten frames have passed.
    if (pipeline_) {
        pipeline_->show();
        // The workers start with the first frame rasterised.
        if (!workersLowered_ && frames_ <= 10) workersLowered_ = lowerRasteriserPriority() > 0;
    } else {
        window_->swap();
    }

    // The pixels were copied before the swap, so the slow PNG encoding does not delay the picture.
    // A failed write ends the run with status 1.
    if (screenshotNow) {
        std::string error;
        if (!writeScreenshot(options_.screenshotPath, error)) {
            platform::Log::line("desktop: " + error);
            exitStatus_ = 1;
            running_ = false;
        }
    }
    const bool screenshotDone = options_.screenshotPath.empty() ||
                                frames_ >= static_cast<uint64_t>(std::max(1, options_.screenshotFrames));
    const bool benchDone =
        options_.benchFrames <= 0 || stats_.count() >= static_cast<size_t>(options_.benchFrames);
    // Both flags are also true when neither run was asked for, so the first test is what keeps an
    // ordinary game going. When both were asked for, the longer one decides.
    if ((!options_.screenshotPath.empty() || options_.benchFrames > 0) && screenshotDone && benchDone)
        running_ = false;
    if (engine_.application().quitRequested()) running_ = false;
    return running_;
}

// Called from within the engine's frame. beginFrame() has to come before any drawing, because a
// changed size waits for the previous frame to leave the old back buffer.
void DesktopApp::draw(platform::Engine& engine) {
    const int w = window_->drawableWidth(), h = window_->drawableHeight();
    if (pipeline_) pipeline_->beginFrame(w, h);
    renderer_.render(engine, w, h, [&](gl::UiPainter& painter) { interface_.draw(engine, painter); });
}

// The kept rows run from the top while y counts from the bottom, hence the flip: in a 4x3 picture,
// x 1 and y 0 is row 2, pixel 9, byte 36. Before the first capture the size is 0x0, so any
// position returns 0.
uint32_t DesktopApp::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= captureWidth_ || y >= captureHeight_) return 0;
    const uint8_t* p =
        &capture_[(static_cast<size_t>(captureHeight_ - 1 - y) * static_cast<size_t>(captureWidth_) +
                   static_cast<size_t>(x)) *
                  4];
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Works on a copy, so the alpha that capture() and pixel() report stays as it was read. Without a
// captured picture the size test fails and the error is set.
bool DesktopApp::writeScreenshot(const std::string& path, std::string& error) const {
    std::vector<uint8_t> rgba = capture_;
    const int w = captureWidth_, h = captureHeight_;
    // Opaque, whatever alpha the translucent shapes left behind.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (w <= 0 || h <= 0 || !stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

}  // namespace desktop
