/*
 * Runs coroutine sequences on behalf of scene objects and wakes them from the frame loop. start()
 * ties a coroutine to a pooled entry and runs it to its first co_await, where an awaiter passes
 * the entry to a suspend function and so into a queue. resumeDue() and resumeEndOfFrame() drain
 * the queues through resume(), and finish() destroys the frame and recycles the entry. Ending a
 * single sequence leaves its queued record behind; the record carries the entry's generation, and
 * a mismatch marks it as stale.
 */
#include "platform/sequence/Sequence.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/sequence/SequenceScheduler.h"

namespace platform {

namespace {
// Coroutine frames of the same size are recycled; sizes are few (one per sequence function). Each thread
// keeps its own pool, so engines on different threads never share one.
struct FramePool {
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled
    std::vector<void*> free[kClasses];
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list) ::operator delete(p);
    }
};
FramePool& framePool() {
    static thread_local FramePool pool;
    return pool;
}
}  // namespace

// Sizes round up to 64-byte classes: a 100-byte frame gives (100 + 63) / 64 = 2 and gets 128
// bytes, so any frame of 65 to 128 bytes can reuse the block.
void* Sequence::promise_type::operator new(std::size_t size) {
    std::size_t cls = (size + FramePool::kGranule - 1) / FramePool::kGranule;
    if (cls < FramePool::kClasses) {
        auto& list = framePool().free[cls];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        return ::operator new(cls* FramePool::kGranule);
    }
    return ::operator new(size);
}

void Sequence::promise_type::operator delete(void* p, std::size_t size) noexcept {
    // The class must come out as it did in operator new, or a block could later go to a frame too
    // large for it.
    std::size_t cls = (size + FramePool::kGranule - 1) / FramePool::kGranule;
    if (cls < FramePool::kClasses) {
        framePool().free[cls].push_back(p);
        return;
    }
    ::operator delete(p);
}

void SecondsAwaiter::await_suspend(Sequence::Handle h) const {
    // start() stores the entry in the promise before the first resume, so awaiting relies on a
    // scheduler having started the sequence.
    SequenceEntry* e = h.promise().entry;
    e->scheduler->suspendSeconds(*e, seconds);
}

void WaitForFrame::await_suspend(Sequence::Handle h) const {
    SequenceEntry* e = h.promise().entry;
    e->scheduler->suspendFrame(*e);
}

void WaitForEndOfFrame::await_suspend(Sequence::Handle h) const {
    SequenceEntry* e = h.promise().entry;
    e->scheduler->suspendEndOfFrame(*e);
}

SequenceScheduler::SequenceScheduler(const Time& time) : time_(time) {}

SequenceScheduler::~SequenceScheduler() {
    cancelAll();
    for (auto* e : pool_) delete e;
}

SequenceEntry* SequenceScheduler::allocate() {
    SequenceEntry* e;
    if (!pool_.empty()) {
        e = pool_.back();
        pool_.pop_back();
    } else {
        e = new SequenceEntry;
        e->scheduler = this;
    }
    // The generation is not reset: old queue records may still point at this entry and must keep
    // mismatching.
    e->cancelled = false;
    e->running = false;
    return e;
}

void SequenceScheduler::start(Sequence sequence, Object& owner) {
    Sequence::Handle h = sequence.release();
    if (!h) return;
    if (owner.destroyed() || !owner.activeInHierarchy()) {
        // An inactive object cannot run sequences.
        h.destroy();
        return;
    }
    SequenceEntry* e = allocate();
    e->handle = h;
    e->owner = &owner;
    h.promise().entry = e;
    e->ownerSlot = static_cast<uint32_t>(live_.size());
    live_.push_back(e);
    ++owner.sequences_;
    // Runs the first stretch inside this call, so the sequence may already be finished and its
    // entry recycled on return.
    resume(*e);
}

void SequenceScheduler::resume(SequenceEntry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    // A cancel during the run only sets the flag, since a frame must not be destroyed while it
    // executes; the clean-up waits until control is back here.
    if (e.cancelled || e.handle.done()) finish(e);
}

void SequenceScheduler::finish(SequenceEntry& e) {
    // Release the slot first: destroying the frame runs destructors that may start or cancel others.
    Sequence::Handle h = e.handle;
    e.handle = {};
    if (e.owner) --e.owner->sequences_;
    e.owner = nullptr;
    // The last entry fills the gap: with A, B, C live, finishing A puts C in slot 0 and updates
    // its ownerSlot.
    SequenceEntry* last = live_.back();
    live_[e.ownerSlot] = last;
    last->ownerSlot = e.ownerSlot;
    live_.pop_back();
    ++e.generation;
    pool_.push_back(&e);
    // Needs the copied handle, because the entry may already serve a new sequence while this frame
    // is destroyed.
    h.destroy();
}

void SequenceScheduler::suspendSeconds(SequenceEntry& e, double seconds) {
    e.suspendFrame = time_.frameCount();
    if (e.cancelled) return;
    due_.push_back(Due{time_.time() + seconds, order_++, &e, e.generation});
    std::push_heap(due_.begin(), due_.end(), later);
}

void SequenceScheduler::suspendFrame(SequenceEntry& e) {
    e.suspendFrame = time_.frameCount();
    if (e.cancelled) return;
    nextFrame_.push_back(Later{&e, e.generation});
}

void SequenceScheduler::suspendEndOfFrame(SequenceEntry& e) {
    e.suspendFrame = time_.frameCount();
    if (e.cancelled) return;
    endOfFrame_.push_back(Later{&e, e.generation});
}

void SequenceScheduler::resumeDue() {
    const uint64_t frame = time_.frameCount();
    const double now = time_.time() + Time::kClockTolerance;

    // One-frame waits from earlier frames, in the order they suspended.
    if (!nextFrame_.empty()) {
        // A sequence that waits again during the loop lands in the emptied nextFrame_, not in the
        // list being walked. Both passes use swap_, so neither may be called from a resumed
        // sequence.
        swap_.clear();
        std::swap(swap_, nextFrame_);
        for (size_t i = 0; i < swap_.size(); ++i) {
            Later w = swap_[i];
            if (w.entry->generation != w.generation || w.entry->cancelled) continue;
            if (w.entry->suspendFrame >= frame) {
                nextFrame_.push_back(w);
                continue;
            }
            resume(*w.entry);
        }
    }

    // Seconds waits whose time has come, earliest first; none resumes in the frame it suspended in.
    deferred_.clear();
    while (!due_.empty() && due_.front().time <= now) {
        std::pop_heap(due_.begin(), due_.end(), later);
        Due d = due_.back();
        due_.pop_back();
        if (d.entry->generation != d.generation || d.entry->cancelled) continue;
        // A zero wait made during this pass is due at once and could be popped again without end.
        // Suspended in frame 7, it is set aside here and resumes in frame 8.
        if (d.entry->suspendFrame >= frame) {
            deferred_.push_back(d);
            continue;
        }
        resume(*d.entry);
    }
    for (const Due& d : deferred_) {
        due_.push_back(d);
        std::push_heap(due_.begin(), due_.end(), later);
    }
}

void SequenceScheduler::resumeEndOfFrame() {
    if (endOfFrame_.empty()) return;
    // No frame test is needed: a wait made earlier in this frame resumes now, one made during the
    // loop in the next pass.
    swap_.clear();
    std::swap(swap_, endOfFrame_);
    for (size_t i = 0; i < swap_.size(); ++i) {
        Later w = swap_[i];
        if (w.entry->generation != w.generation || w.entry->cancelled) continue;
        resume(*w.entry);
    }
}

void SequenceScheduler::cancelOwnedBy(Object& owner) {
    if (owner.sequences_ == 0) return;
    for (size_t i = 0; i < live_.size();) {
        SequenceEntry* e = live_[i];
        if (e->owner == &owner && !e->cancelled) {
            // A running sequence, such as one that deactivates its own object, is only marked;
            // resume() finishes it.
            e->cancelled = true;
            if (!e->running) {
                finish(*e);  // swaps the last entry into slot i
                continue;
            }
        }
        ++i;
    }
}

void SequenceScheduler::cancelAll() {
    for (size_t i = 0; i < live_.size();) {
        SequenceEntry* e = live_[i];
        e->cancelled = true;
        if (!e->running) {
            finish(*e);
            continue;
        }
        ++i;
    }
    due_.clear();
    nextFrame_.clear();
    endOfFrame_.clear();
}

}  // namespace platform
