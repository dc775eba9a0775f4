// The headless front end: no window, no sound card. It gives an engine a null presenter, keeps the
// engine's sound on its null device and its URLs recorded rather than opened, and steps the frame
// with a fixed frame time so that every run is repeatable.
#pragma once

#include <cstdint>

#include "frontends/headless/NullPresenter.h"
#include "platform/core/Engine.h"

namespace headless {

inline constexpr double kDefaultFrameTime = 1.0 / 60.0;

class HeadlessRunner {
  public:
    explicit HeadlessRunner(platform::Engine& engine, double frameTime = kDefaultFrameTime);
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    platform::Engine& engine() const { return engine_; }
    double frameTime() const { return frameTime_; }

    // Runs `frames` frames, fewer if the game asks to quit.
    void step(int frames = 1);
    bool quitRequested() const;
    // Runs frames until the game clock has reached `gameTime` (within the clock tolerance). Stops early
    // if the clock stands still (time scale 0) for longer than `gameTime` of unscaled time.
    void runUntil(double gameTime);

    uint64_t framesDrawn() const { return presenter_.frames(); }

  private:
    platform::Engine& engine_;
    double frameTime_;
    NullPresenter presenter_;
};

}  // namespace headless
