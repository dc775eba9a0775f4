// Runs the timed sequences of one engine: starts them, keeps the waiting ones, resumes those that are due
// and destroys the frames of sequences whose object was deactivated or destroyed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

namespace platform {

class Object;
class Time;

struct SequenceEntry {
    Sequence::Handle handle;
    Object* owner = nullptr;
    SequenceScheduler* scheduler = nullptr;
    uint64_t suspendFrame = 0;
    uint32_t generation = 0;  // moves on when the entry is reused
    uint32_t ownerSlot = 0;   // index in the scheduler's list of live entries
    bool running = false;
    bool cancelled = false;
};

class SequenceScheduler {
  public:
    explicit SequenceScheduler(const Time& time);
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    void start(Sequence sequence, Object& owner);
    // Step 6 of the frame: resume sequences whose wait is over.
    void resumeDue();
    // Step 10: resume sequences waiting for the end of the frame.
    void resumeEndOfFrame();
    // Ends every sequence of the object (not its children: the engine walks the hierarchy).
    void cancelOwnedBy(Object& owner);
    void cancelAll();

    size_t liveCount() const { return live_.size(); }

    // Called by the awaitables.
    void suspendSeconds(SequenceEntry& e, double seconds);
    void suspendFrame(SequenceEntry& e);
    void suspendEndOfFrame(SequenceEntry& e);

  private:
    struct Due {
        double time;
        uint64_t order;
        SequenceEntry* entry;
        uint32_t generation;
    };
    struct Later {
        SequenceEntry* entry;
        uint32_t generation;
    };
    static bool later(const Due& a, const Due& b) {
        return a.time > b.time || (a.time == b.time && a.order > b.order);
    }
    void resume(SequenceEntry& e);
    void finish(SequenceEntry& e);
    SequenceEntry* allocate();

    const Time& time_;
    std::vector<SequenceEntry*> live_;
    std::vector<SequenceEntry*> pool_;
    std::vector<Due> due_;  // binary heap ordered by (time, order)
    std::vector<Later> nextFrame_;
    std::vector<Later> endOfFrame_;
    std::vector<Later> swap_;
    std::vector<Due> deferred_;
    uint64_t order_ = 0;
};

}  // namespace platform
