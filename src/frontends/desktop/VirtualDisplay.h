// A private X server (Xvfb) for tests and benchmarks that need real GL pixels without a screen. It
// picks a free display number itself (-displayfd), so parallel test processes never collide, and
// points DISPLAY at it with Mesa's software rasteriser.
#pragma once

#include <sys/types.h>

#include <string>

namespace desktop {

class VirtualDisplay {
  public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() { stop(); }

    // Starts the server with one screen of width x height x 24 and sets DISPLAY; false with the reason
    // (Xvfb missing, failed or too slow to start).
    bool start(std::string& reason, int width = 1280, int height = 1024);
    void stop();
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace desktop
