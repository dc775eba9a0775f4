// Frame times of a run, for --bench-frames and the render benchmark: median, 95th percentile and the
// frames per second of the median frame.
#pragma once

#include <string>
#include <vector>

namespace desktop {

class FrameStats {
  public:
    void add(double seconds) { samples_.push_back(seconds); }
    size_t count() const { return samples_.size(); }
    void clear() { samples_.clear(); }

    // Nearest-rank percentile (0..100) in seconds; 0 without samples.
    double percentile(double p) const;
    double median() const { return percentile(50); }
    double fpsAtMedian() const {
        double m = median();
        return m > 0 ? 1.0 / m : 0;
    }
    // "median 8.12 ms, 95th percentile 9.40 ms, 123.2 frames per second"
    std::string summary() const;

  private:
    std::vector<double> samples_;
};

}  // namespace desktop
