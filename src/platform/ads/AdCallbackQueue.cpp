/*
 * Holds callbacks with their due times and runs those that are due in time order.
 */
#include "platform/ads/AdCallbackQueue.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace platform {

void AdCallbackQueue::post(double now, double delay, std::function<void()> callback) {
    // A negative delay counts as none.
    items_.push_back(Item{now + (delay > 0 ? delay : 0), order_++, std::move(callback)});
}

void AdCallbackQueue::deliver(double now) {
    std::vector<Item> due;
    // Due items leave the queue before any callback runs, so a callback can post again without
    // disturbing the loop below.
    auto split = std::stable_partition(items_.begin(), items_.end(),
                                       [&](const Item& i) { return i.due > now + Time::kClockTolerance; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(items_.end()));
    items_.erase(split, items_.end());
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    for (auto& item : due) item.callback();
}

}  // namespace platform
