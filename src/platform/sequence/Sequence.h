// Timed sequences: C++20 coroutines owned by a scene object. A sequence suspends for seconds of game
// time, for one frame, or until the end of the frame, and resumes where it stopped:
//
//     Sequence PlayerController::TorchConsumer() {
//         co_await mTorchAndVisiblityWait;   // a reusable Wait of 1 s
//         ...
//         startSequence(TorchConsumer());    // the next pass
//     }
//
// A seconds wait resumes in the sequence pass of the first frame whose game clock has reached the
// suspension time plus the duration, and never in the frame in which it suspended (a zero wait resumes
// on the next frame). A sequence ends for good when its object is deactivated or destroyed.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"

namespace platform {

class SequenceScheduler;
struct SequenceEntry;

class Sequence {
  public:
    struct promise_type {
        SequenceEntry* entry = nullptr;
        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
        // Frames come from a free list: starting a sequence must stay cheap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() { reset(); }

    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitable: seconds of game time (scaled).
struct SecondsAwaiter {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Awaitable: resume in the next frame's sequence pass.
struct WaitForFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Awaitable: resume after this frame has been drawn.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

inline SecondsAwaiter waitSeconds(double seconds) {
    return SecondsAwaiter{seconds};
}
inline WaitForFrame nextFrame() {
    return {};
}
inline WaitForEndOfFrame endOfFrame() {
    return {};
}

// A reusable delay of a fixed duration; `co_await comboWaitTime;` suspends for that many seconds.
class Wait {
  public:
    Wait() = default;
    explicit Wait(float seconds) : seconds_(seconds) {}
    float seconds() const { return seconds_; }
    SecondsAwaiter operator co_await() const { return SecondsAwaiter{seconds_}; }

  private:
    float seconds_ = 0;
};

}  // namespace platform
