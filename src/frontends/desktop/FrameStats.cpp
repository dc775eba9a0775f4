/*
 * Picks percentiles from a sorted copy of the recorded frame times and formats them as one line in
 * milliseconds.
 */
#include "frontends/desktop/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace desktop {

double FrameStats::percentile(double p) const {
    if (samples_.empty()) return 0;
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    // Four samples at p 50 give rank 2, index 1, the lower middle one; p 0 gives rank 0 and the
    // smallest.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

std::string FrameStats::summary() const {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "median %.2f ms, 95th percentile %.2f ms, %.1f frames per second",
                  median() * 1000.0, percentile(95) * 1000.0, fpsAtMedian());
    return buffer;
}

}  // namespace desktop
