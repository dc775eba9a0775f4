#include "frontends/desktop/FramePipeline.h"

#include "frontends/desktop/GlWindow.h"

namespace desktop {

std::unique_ptr<FramePipeline> FramePipeline::start(GlWindow& window, bool vsync, std::string& message) {
    SDL_GLContext context = window.createSharedContext(message);
    if (!context) return nullptr;
    std::unique_ptr<FramePipeline> pipeline(new FramePipeline(window, context, vsync));
    // The thread takes its context first and says whether it could.
    bool answered = false, current = false;
    FramePipeline* p = pipeline.get();
    p->thread_ = std::thread([&, p] {
        const bool made = SDL_GL_MakeCurrent(window.handle(), p->context_) == 0;
        {
            std::lock_guard lock(p->mutex_);
            answered = true;
            current = made;
            if (!made)
                message =
                    std::string("the showing thread cannot use its GL context (") + SDL_GetError() + ")";
        }
        p->changed_.notify_all();
        if (made) p->run();
    });
    {
        std::unique_lock lock(p->mutex_);
        p->changed_.wait(lock, [&] { return answered; });
    }
    if (current) return pipeline;
    p->thread_.join();
    return nullptr;
}

FramePipeline::FramePipeline(GlWindow& window, SDL_GLContext context, bool vsync)
    : window_(window), context_(context), vsync_(vsync) {}

FramePipeline::~FramePipeline() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    SDL_GL_DeleteContext(context_);
}

void FramePipeline::beginFrame(int width, int height) {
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
    settle();
    // Setting the fence sends the frame to the rasteriser.
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    {
        std::lock_guard lock(mutex_);
        handed_ = drawn;
    }
    changed_.notify_all();
}

void FramePipeline::run() {
    SDL_GL_SetSwapInterval(vsync_ ? 1 : 0);
    for (;;) {
        GLsync frame;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || handed_ != nullptr; });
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
            handed_ = nullptr;
        }
        changed_.notify_all();
    }
    SDL_GL_MakeCurrent(window_.handle(), nullptr);
}

}  // namespace desktop
