// The pairs of colliders overlapping after a step, as a set of their keys (the two serials, lower one
// first), so that the next step can tell a new pair from one that merely continues without sorting
// every pair it found. Open addressing in a table of at least twice the keys' count; key 0 marks a free
// place, and no pair has it, as serials start at 1. Nothing is allocated once the table has grown to
// the level's size.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class PairSet {
  public:
    // Empties the set and makes room for `count` keys.
    void reset(size_t count) {
        size_t size = 16;
        int bits = 4;
        for (; size < 2 * count; size *= 2) ++bits;
        if (slots_.size() != size) {
            slots_.assign(size, 0);
        } else if (used_ > 0) {
            std::fill(slots_.begin(), slots_.end(), 0);
        }
        shift_ = 64 - bits;
        used_ = 0;
    }
    // Adds `key` (not 0) unless it is in already; at most the count given to reset().
    void insert(uint64_t key) {
        for (size_t i = place(key);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == key) return;
            if (slots_[i] == 0) {
                slots_[i] = key;
                ++used_;
                return;
            }
        }
    }
    bool contains(uint64_t key) const {
        if (used_ == 0) return false;
        for (size_t i = place(key);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == key) return true;
            if (slots_[i] == 0) return false;
        }
    }
    size_t size() const { return used_; }

  private:
    size_t place(uint64_t key) const {
        // Fibonacci hashing: serials are close together, their product spreads them over the table.
        return static_cast<size_t>((key * 0x9e3779b97f4a7c15ull) >> shift_);
    }

    std::vector<uint64_t> slots_;
    int shift_ = 60;
    size_t used_ = 0;
};

}  // namespace platform
