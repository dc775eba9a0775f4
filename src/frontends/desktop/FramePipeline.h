// Shows each frame from a thread of its own, so that the next frame is built while this one is still
// being rasterised.
//
// This pays where the GL runs on the CPU (Mesa's software rasteriser): there the main thread's share of
// a frame (the game, then the vertex processing and binning of every draw) and the rasteriser workers'
// share run one after the other, because the swap waits until the whole frame is rasterised. With the
// swap on the thread here, the main thread sends the world of frame n + 1 while the workers rasterise
// frame n. The window's one back buffer is shared: frame n + 1 may reach the rasteriser only once frame
// n is on screen, so the main thread waits for that before it sends the frame, and before anything
// that makes the GL send it early (a texture upload, a read-back). A hardware GL works ahead of the
// CPU on its own, so the window uses this only on a software rasteriser (DesktopOptions::pipelining).
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "frontends/gl/Gl.h"

namespace desktop {

class GlWindow;

class FramePipeline {
  public:
    // Starts the showing thread with a GL context of its own on the window. Returns nullptr with
    // `message` set when that context cannot be had (the window then swaps on the main thread).
    static std::unique_ptr<FramePipeline> start(GlWindow& window, bool vsync, std::string& message);
    // Shows the frame handed over, if any, then stops the thread.
    ~FramePipeline();
    FramePipeline(const FramePipeline&) = delete;
    FramePipeline& operator=(const FramePipeline&) = delete;

    // Before anything of a frame is drawn. A new size makes a new back buffer, so the frame before
    // is first put on screen.
    void beginFrame(int width, int height);
    // Waits until the frame handed over is on screen. Due before anything that makes the rasteriser
    // take the frame being drawn: a texture upload (GlRenderer::setBeforeTextureUpload), a read-back.
    void settle();
    // Sends the frame drawn since beginFrame() to the rasteriser and hands it over to be shown.
    void show();

  private:
    FramePipeline(GlWindow& window, SDL_GLContext context, bool vsync);
    static int threadMain(void* pipeline);
    void run();

    GlWindow& window_;
    SDL_GLContext context_;  // the showing thread's
    bool vsync_;
    int width_ = 0, height_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    GLsync handed_ = nullptr;  // the frame to show: on screen once the fence is signalled and swapped
    bool stopping_ = false;
    // An SDL thread, so that SDL's own state for the thread goes with it.
    SDL_Thread* thread_ = nullptr;
    enum class Start { Waiting, Current, Failed } start_ = Start::Waiting;
    std::string startError_;
};

}  // namespace desktop
