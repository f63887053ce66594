// SPDX-License-Identifier: GPL-3.0-or-later
#include "fractions/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tavik {
namespace {

// Random(n) for the bounds the generator uses: every value 0 … n-1 comes out,
// nothing else, and about equally often (a chi-square test at a very small
// false-alarm rate).
TEST(Random, CoversItsRangeUniformly) {
  Random random(7);
  for (const std::int32_t n : {2, 8, 9, 10, 18, 19, 98}) {
    constexpr int kPerValue = 2000;
    std::vector<int> counts(static_cast<std::size_t>(n));
    for (int i = 0; i < n * kPerValue; ++i) {
      const std::int32_t value = random(n);
      ASSERT_GE(value, 0);
      ASSERT_LT(value, n);
      ++counts[static_cast<std::size_t>(value)];
    }
    double chiSquare = 0;
    for (const int count : counts) {
      const double diff = count - kPerValue;
      chiSquare += diff * diff / kPerValue;
    }
    // The 99.99th percentile of chi-square with n-1 degrees of freedom stays
    // below 3(n-1) + 20 for these n.
    EXPECT_LT(chiSquare, 3.0 * (n - 1) + 20) << "n = " << n;
  }
}

TEST(Random, ABoundOfOneGivesZero) {
  Random random(3);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(random(1), 0);
}

// A bound near 2^31 shows the bias of the usual short cuts. With 32 random
// bits and n = 3·2^29, a plain remainder gives every value below 2^30 (two
// thirds of the range) three sources and every other value two, so three
// quarters of the draws would fall below 2^30 instead of two thirds; a
// multiply-and-shift without rejection gives two sources to every value that
// is 2 mod 3 and three to the others, so those would be a quarter of the
// draws instead of a third.
TEST(Random, HasNoBiasForLargeBounds) {
  Random random(11);
  constexpr std::int32_t kBound = 3 * (1 << 29);
  constexpr int kDraws = 200000;
  int low = 0;
  int twoModThree = 0;
  for (int i = 0; i < kDraws; ++i) {
    const std::int32_t value = random(kBound);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, kBound);
    if (value < (1 << 30)) ++low;
    if (value % 3 == 2) ++twoModThree;
  }
  EXPECT_NEAR(static_cast<double>(low) / kDraws, 2.0 / 3.0, 0.01);
  EXPECT_NEAR(static_cast<double>(twoModThree) / kDraws, 1.0 / 3.0, 0.01);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  Random a(86'399'999);
  Random b(0);
  b.seed(86'399'999);
  Random other(86'399'998);
  int differing = 0;
  for (int i = 0; i < 1000; ++i) {
    const std::int32_t x = a(1000);
    EXPECT_EQ(x, b(1000));
    if (x != other(1000)) ++differing;
  }
  EXPECT_GT(differing, 900);  // neighbouring seeds are unrelated
}

TEST(SystemClock, GivesTheTimeOfDayInMilliseconds) {
  const SystemClock clock;
  const std::int64_t ms = clock.millisecondsSinceMidnightUtc();
  EXPECT_GE(ms, 0);
  EXPECT_LT(ms, 86'400'000);
}

}  // namespace
}  // namespace tavik
