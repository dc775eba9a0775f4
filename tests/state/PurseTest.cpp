// The one addition for coins, gems and seconds: it stops at the top of the int range and at 0.
#include <gtest/gtest.h>

#include "state/Purse.h"

TEST(Purse, SumsStopAtTheTopAndAtZero) {
    struct Case {
        int total;
        long long amount;
        int sum;
        bool holds;
    };
    const Case cases[] = {
        {1000, 500, 1500, true},
        {Purse::kMost - 500, 500, Purse::kMost, true},  // exactly the top
        {Purse::kMost - 499, 500, Purse::kMost, false},
        {Purse::kMost, Purse::kMost, Purse::kMost, false},
        {Purse::kMost, 4'000'000'000'000LL, Purse::kMost, false},
        {100, -100, 0, true},
        {50, -100, 0, true},  // a spend never leaves a debt
        {0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " + " << c.amount);
        EXPECT_EQ(Purse::plus(c.total, c.amount), c.sum);
        EXPECT_EQ(Purse::holds(c.total, c.amount), c.holds);
        int total = c.total;
        Purse::add(total, c.amount);
        EXPECT_EQ(total, c.sum);
    }
}
