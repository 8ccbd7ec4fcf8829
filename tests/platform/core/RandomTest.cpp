// SPDX-License-Identifier: MIT
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace {

// A seed is one game on every build: these draws come from the generator's output alone, so a standard
// library whose distributions draw differently cannot change them (the browser's libc++ does).
TEST(RandomSource, TheSameSeedDrawsTheSameNumbersOnEveryBuild) {
    eng::RandomSource r(42);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i)
        ints.push_back(r.Int(0, 9));
    const float f = r.Float(-1, 1);
    const float n = r.Normal(0, 1);
    eng::RandomSource again(42);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(again.Int(0, 9), ints[static_cast<size_t>(i)]);
    EXPECT_EQ(again.Float(-1, 1), f);
    EXPECT_EQ(again.Normal(0, 1), n);
    // The draws themselves, pinned: the desktop's and the browser's build must both give these.
    EXPECT_EQ(ints, (std::vector<int>{6, 4, 0, 2, 1, 8, 6, 4}));
}

TEST(RandomSource, IntegersCoverTheirRangeEvenlyAndNeverLeaveIt) {
    struct Case {
        int lo, hi;
    };
    for (const Case c : {Case{0, 0}, Case{-3, 3}, Case{1, 6}, Case{5, 2}}) {
        eng::RandomSource r(7);
        std::map<int, int> seen;
        for (int i = 0; i < 7000; ++i)
            ++seen[r.Int(c.lo, c.hi)];
        if (c.hi <= c.lo) {
            EXPECT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen.begin()->first, c.lo); // an empty range gives its low end
            continue;
        }
        EXPECT_EQ(seen.begin()->first, c.lo);
        EXPECT_EQ(seen.rbegin()->first, c.hi);
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1);
        const double expected = 7000.0 / (c.hi - c.lo + 1);
        for (const auto& [value, count] : seen)
            EXPECT_NEAR(count, expected, expected * 0.15) << "value " << value;
    }
    eng::RandomSource wide(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 64; ++i) {
        const int v = wide.Int(INT_MIN, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomSource, RealsStayInsideTheirRangeAndTheNormalSpreadsAsAsked) {
    eng::RandomSource r(11);
    double sum = 0, squares = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float f = r.Float(2.0f, 2.5f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LT(f, 2.5f);
        const float n = r.Normal(1.0f, 0.5f);
        ASSERT_LE(std::fabs(n - 1.0f), 3.0f);
        sum += n;
        squares += (n - 1.0) * (n - 1.0);
    }
    EXPECT_NEAR(sum / kDraws, 1.0, 0.02);
    EXPECT_NEAR(std::sqrt(squares / kDraws), 0.5, 0.02);
    EXPECT_EQ(r.Float(3, 3), 3.0f);
}

} // namespace
