// Frame time, game clock and time scale. The game clock is kept in double precision.
#pragma once

#include <cstdint>

namespace platform {

class Time {
  public:
    static constexpr float kPhysicsStepSeconds = 0.02f;
    // Waits and due times compare against the clock with this tolerance, so that a float duration
    // (0.1f is 0.100000001) and a clock summed from frame times meet where a person would expect.
    static constexpr double kClockTolerance = 1e-5;

    double time() const { return time_; }  // game clock (scaled) at the start of the frame
    double realSeconds() const { return realSeconds_; }
    // Scaled frame time; inside a physics step it is the fixed step.
    float frameSeconds() const { return inPhysicsStep_ ? kPhysicsStepSeconds : frameSeconds_; }
    float realFrameSeconds() const { return realFrameSeconds_; }
    float physicsStepSeconds() const { return kPhysicsStepSeconds; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t frameCount() const { return frame_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

  private:
    friend class Engine;
    double time_ = 0;
    double realSeconds_ = 0;
    float frameSeconds_ = 0;
    float realFrameSeconds_ = 0;
    float timeScale_ = 1;
    uint64_t frame_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace platform
