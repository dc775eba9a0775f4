// The desktop front end around one engine: window, renderer, sound output and real input. Its frame()
// is the one function the loop calls per frame (a browser would call it from its own loop): events,
// the engine's frame with the drawing inside it, sound, and the picture on screen.
#pragma once

#include <SDL.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontends/desktop/AudioOutput.h"
#include "frontends/desktop/DesktopRun.h"
#include "frontends/desktop/FramePipeline.h"
#include "frontends/desktop/FrameStats.h"
#include "frontends/desktop/GlWindow.h"
#include "frontends/desktop/InputBridge.h"
#include "frontends/gl/GlRenderer.h"
#include "frontends/gl/InterfaceDrawer.h"
#include "platform/core/Engine.h"

namespace desktop {

class DesktopApp : public platform::Presenter {
  public:
    // Returns nullptr with `message` set when there is no display or the GL is too old (exit status 2).
    static std::unique_ptr<DesktopApp> open(platform::Engine& engine, const DesktopOptions& options,
                                            std::string& message);
    ~DesktopApp() override;
    DesktopApp(const DesktopApp&) = delete;

    // Mesa's software rasteriser starts one worker per core by default. With few cores (at most
    // kFewCores that this process may run on) it keeps a steadier frame with twice as many, since the
    // main thread's own work then no longer leaves a core idle: sets LP_NUM_THREADS to that before the
    // window's GL context is made, unless it is already set (by the user or a test). Returns the
    // value in force, or an empty string when it is left to Mesa.
    static constexpr int kFewCores = 4;
    static std::string chooseRasteriserThreads();
    // With frames shown from a thread of their own (FramePipeline) the main thread's part of a frame
    // runs beside the rasteriser's workers, and sharing two cores evenly with four of them stretches it
    // about threefold. So the workers (Mesa's threads named "llvmpipe-N", started with the first frame
    // rasterised) are given a lower priority, kRasteriserNice, and take what the game's own threads
    // leave. Returns how many were lowered (Linux; elsewhere none).
    static constexpr int kRasteriserNice = 5;
    static int lowerRasteriserPriority();
    // The ids of those workers now running (Linux; elsewhere none).
    static std::vector<id_t> rasteriserThreads();
    DesktopApp& operator=(const DesktopApp&) = delete;

    // One frame. False once the program should end: the window closed, the game quit, the script
    // ended the run, or the screenshot and benchmark runs are complete.
    bool frame();
    int exitStatus() const { return exitStatus_; }

    // Frame time from the clock clamped to 0.1 s, or this fixed step when > 0 (screenshots, benchmarks
    // and tests, so their frames are repeatable).
    void setFixedFrameTime(double seconds) { fixedFrameTime_ = seconds; }

    // Presenter: step 9 of the engine's frame.
    void draw(platform::Engine& engine) override;

    // Keeps the picture of the next frame (RGBA, rows from the top); the screenshot frame is kept too.
    void captureNextFrame() { captureNext_ = true; }
    const std::vector<uint8_t>& capture() const { return capture_; }
    int captureWidth() const { return captureWidth_; }
    int captureHeight() const { return captureHeight_; }
    // A pixel of the kept picture, from the bottom left, as 0xRRGGBBAA; 0 outside it.
    uint32_t pixel(int x, int y) const;
    bool writeScreenshot(const std::string& path, std::string& error) const;

    GlWindow& window() { return *window_; }
    // Whether frames are shown from a thread of their own (FramePipeline).
    bool pipelined() const { return pipeline_ != nullptr; }
    // Returns once the last frame is on screen (at once when frames are swapped on this thread).
    void waitUntilShown() {
        if (pipeline_) pipeline_->settle();
    }
    gl::GlRenderer& renderer() { return renderer_; }
    InputBridge& input() { return input_; }
    AudioOutput& audio() { return audio_; }
    const FrameStats& frameStats() const { return stats_; }
    uint64_t framesShown() const { return frames_; }

  private:
    DesktopApp(platform::Engine& engine, const DesktopOptions& options);
    void handleEvent(const SDL_Event& event);

    platform::Engine& engine_;
    DesktopOptions options_;
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<FramePipeline> pipeline_;  // null: frames are swapped in from the back buffer
    gl::GlRenderer renderer_;
    AudioOutput audio_;
    InputBridge input_;
    gl::InterfaceDrawer interface_;
    FrameStats stats_;
    uint64_t lastCounter_ = 0;
    uint64_t frameStart_ = 0;
    double fixedFrameTime_ = 0;
    uint64_t frames_ = 0;
    bool running_ = true;
    bool captureNext_ = false;
    bool scriptBegun_ = false;
    bool workersLowered_ = false;
    std::vector<uint8_t> capture_;
    int captureWidth_ = 0, captureHeight_ = 0;
    int exitStatus_ = 0;
};

}  // namespace desktop
