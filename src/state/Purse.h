// Every addition to the coins, the gems, the level's counters and the bought invisibility time goes
// through here, so that a total near the top of the int range stops at the top instead of wrapping
// round to a large debt (an overflowing int is undefined, and the release build would save it).
#pragma once

#include <climits>

class Purse {
  public:
    Purse() = delete;

    static constexpr int kMost = INT_MAX;

    // total + amount, held within 0 .. kMost.
    static constexpr int plus(int total, long long amount) {
        const long long sum = static_cast<long long>(total) + amount;
        return sum > kMost ? kMost : sum < 0 ? 0 : static_cast<int>(sum);
    }
    static constexpr void add(int& total, long long amount) { total = plus(total, amount); }
    // Whether total + amount fits without being held at the top: an exchange that would pass it is
    // refused rather than taking gems for coins that cannot be kept.
    static constexpr bool holds(int total, long long amount) {
        return static_cast<long long>(total) + amount <= kMost;
    }
};
