// The pairs of colliders that overlap, by their keys (the two serials, lower one first), each with the
// last step it overlapped in, so that a step can tell a new pair from one that merely continues with
// one look-up per pair and without sorting them. Open addressing; key 0 marks a free place, and no pair
// has it, as serials start at 1. Pairs that stopped overlapping are dropped when the table is half
// full, as it is made again from the pairs of the last step and this one. Nothing is allocated once the table
// has grown to the level's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

class PairSet {
  public:
    // Begins a step: the keys marked from here on are those overlapping in it.
    void beginStep() { ++step_; }
    // Marks `key` (not 0) as overlapping in this step: true when it did not overlap in the last one.
    bool mark(uint64_t key) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        for (size_t i = place(key);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& s = slots_[i];
            if (s.key == key) {
                const bool fresh = s.step + 1 < step_;
                s.step = step_;
                return fresh;
            }
            if (s.key == 0) {
                s = {key, step_};
                ++used_;
                return true;
            }
        }
    }

  private:
    struct Slot {
        uint64_t key = 0;
        uint64_t step = 0;  // the last step it overlapped in
    };
    size_t place(uint64_t key) const {
        // Fibonacci hashing: serials lie close together, the product spreads them over the table.
        return static_cast<size_t>((key * 0x9e3779b97f4a7c15ull) >> shift_);
    }
    // Keeps the pairs of the last step and of this one, in a table at least four times their count.
    void grow() {
        size_t kept = 0;
        for (const Slot& s : slots_) kept += s.key != 0 && s.step + 1 >= step_;
        size_t size = 16;
        int bits = 4;
        for (; size < 4 * (kept + 1); size *= 2) ++bits;
        old_.swap(slots_);
        slots_.assign(size, Slot{});
        shift_ = 64 - bits;
        used_ = 0;
        for (const Slot& s : old_) {
            if (s.key == 0 || s.step + 1 < step_) continue;
            size_t i = place(s.key);
            while (slots_[i].key != 0) i = (i + 1) & (size - 1);
            slots_[i] = s;
            ++used_;
        }
    }

    std::vector<Slot> slots_, old_;
    int shift_ = 60;
    size_t used_ = 0;
    uint64_t step_ = 1;
};

}  // namespace platform
