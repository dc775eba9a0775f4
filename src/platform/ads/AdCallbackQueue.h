// Network answers waiting for their time: the simulated networks post them, and the engine delivers
// the due ones on the main thread at the end of each frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class AdCallbackQueue {
  public:
    void post(double now, double delay, std::function<void()> callback);
    // Runs every callback due at `now`, earliest first (in posting order for equal times). Callbacks
    // posted while delivering wait for the next delivery, so an answer never chains into the same one.
    void deliver(double now);
    size_t pending() const { return items_.size(); }
    void clear() { items_.clear(); }

  private:
    struct Item {
        double due;
        uint64_t order;
        std::function<void()> callback;
    };
    std::vector<Item> items_;
    uint64_t order_ = 0;
};

}  // namespace platform
