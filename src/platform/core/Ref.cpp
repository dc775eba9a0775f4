#include "platform/core/Ref.h"

#include <string>

#include "platform/core/Misuse.h"

namespace platform {

void followedToNothing(bool component, Handle handle) {
    fatalMisuse(std::string("a reference to ") + (component ? "a component" : "an object") +
                (handle.index == 0 ? " that was never set" : " that has been destroyed") +
                " was followed; test it (if (ref)) before use");
}

Handle Registry::add(void* target) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[index].target = target;
    return Handle{index, slots_[index].generation};
}

void Registry::remove(Handle h) {
    if (h.index == 0 || h.index >= slots_.size()) return;
    Slot& s = slots_[h.index];
    if (s.generation != h.generation) return;
    s.target = nullptr;
    ++s.generation;
    free_.push_back(h.index);
}

// Per thread, as engines are (an engine, its objects and its references stay on the thread that made
// it), so engines on different threads never share a slot.
Registry& Registry::objects() {
    static thread_local Registry r;
    return r;
}

Registry& Registry::components() {
    static thread_local Registry r;
    return r;
}

}  // namespace platform
