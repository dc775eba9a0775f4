/*
 * Moves the buffer swap to a second thread. The drawing thread fences a finished frame and passes
 * it over in handed_; the showing thread waits for the fence, swaps and sets handed_ back to null.
 * A non-null handed_ thus means a frame is still on its way, and at most one can be. mutex_ guards
 * that hand-over, the stop flag and the start-up result, and changed_ signals in both directions.
 */
#include "frontends/desktop/FramePipeline.h"

#include "frontends/desktop/GlWindow.h"

namespace desktop {

std::unique_ptr<FramePipeline> FramePipeline::start(GlWindow& window, bool vsync, std::string& message) {
    SDL_GLContext context = window.createSharedContext(message);
    if (!context) return nullptr;
    std::unique_ptr<FramePipeline> pipeline(new FramePipeline(window, context, vsync));
    FramePipeline* p = pipeline.get();
    p->thread_ = SDL_CreateThread(threadMain, "torchtomb show", p);
    if (!p->thread_) {
        message = std::string("no thread to show frames from (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Waits for the thread's report, so the caller learns here whether the context works and can
    // fall back to swapping itself.
    std::unique_lock lock(p->mutex_);
    p->changed_.wait(lock, [&] { return p->start_ != Start::Waiting; });
    if (p->start_ == Start::Current) return pipeline;
    message = p->startError_;
    return nullptr;  // the thread has ended; the destructor waits for it
}

int FramePipeline::threadMain(void* pipeline) {
    auto* p = static_cast<FramePipeline*>(pipeline);
    // The thread takes its context first and says whether it could.
    const bool current = SDL_GL_MakeCurrent(p->window_.handle(), p->context_) == 0;
    {
        std::lock_guard lock(p->mutex_);
        p->start_ = current ? Start::Current : Start::Failed;
        if (!current)
            p->startError_ =
                std::string("the showing thread cannot use its GL context (") + SDL_GetError() + ")";
    }
    p->changed_.notify_all();
    if (current) p->run();
    return 0;
}

FramePipeline::FramePipeline(GlWindow& window, SDL_GLContext context, bool vsync)
    : window_(window), context_(context), vsync_(vsync) {}

FramePipeline::~FramePipeline() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // The thread must have ended before its context is deleted. thread_ is null if it could not be
    // created.
    if (thread_) SDL_WaitThread(thread_, nullptr);
    SDL_GL_DeleteContext(context_);
}

void FramePipeline::beginFrame(int width, int height) {
    // The first call differs from 0x0 and settles at once, as nothing has been handed over.
    if (width == width_ && height == height_) return;
    settle();
    width_ = width;
    height_ = height;
}

void FramePipeline::settle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return handed_ == nullptr; });
}

void FramePipeline::show() {
    // The previous frame must have left the shared back buffer before this one is flushed.
    settle();
    // Setting the fence sends the frame to the rasteriser.
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Without the flush the fence might stay queued in this context, and the other thread could
    // wait for it without end.
    glFlush();
    {
        std::lock_guard lock(mutex_);
        handed_ = drawn;
    }
    changed_.notify_all();
}

void FramePipeline::run() {
    // The swap interval applies to the current context, so it is set on this thread.
    SDL_GL_SetSwapInterval(vsync_ ? 1 : 0);
    for (;;) {
        GLsync frame;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || handed_ != nullptr; });
            // Tests the frame, not stopping_, so a frame handed over just before the stop is still
            // shown.
            if (!handed_) break;
            frame = handed_;
        }
        // In steps, so that a lost context ends the wait as a failure instead of a hang.
        constexpr GLuint64 kStep = 1'000'000'000;  // nanoseconds
        while (glClientWaitSync(frame, 0, kStep) == GL_TIMEOUT_EXPIRED) {
        }
        glDeleteSync(frame);
        SDL_GL_SwapWindow(window_.handle());
        {
            std::lock_guard lock(mutex_);
            // Cleared after the swap, since settle() promises that the frame is on screen.
            handed_ = nullptr;
        }
        changed_.notify_all();
    }
    // Releases the context so that the destructor can delete it from another thread.
    SDL_GL_MakeCurrent(window_.handle(), nullptr);
}

}  // namespace desktop
