// SPDX-License-Identifier: GPL-3.0-or-later
#include "fractions/arithmetic.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace tavik {
namespace {

struct GcdLcmCase {
  std::int32_t a;
  std::int32_t b;
  std::int32_t gcd;
  std::int64_t lcm;
};

// The signs follow Euclid by truncating remainders on the pair ordered by
// signed value; the lcm is the first multiple big * k that small divides.
constexpr std::int32_t kFib46 = 1836311903;
constexpr std::int32_t kFib45 = 1134903170;
const GcdLcmCase kGcdLcmCases[] = {
    {4, 6, 2, 12},
    {6, 4, 2, 12},
    {5, 5, 5, 5},
    {1, 7, 1, 7},
    {7, 1, 1, 7},
    {9, 6, 3, 18},
    {8, 12, 4, 24},
    {-4, -2, -2, -4},
    {4, -2, -2, 4},
    {-4, 2, 2, 4},
    {6, -4, 2, 12},
    {-6, 4, -2, 12},
    {-6, -4, -2, -12},
    {12, -18, -6, 36},
    {-12, 18, 6, 36},
    {1, -1, -1, 1},
    {-1, -1, -1, -1},
    // The ends of the range: no trap on INT_MIN % -1, no overflow, no long
    // search for the lcm.
    {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
    {INT_MIN, -1, -1, INT_MIN},
    {-1, INT_MIN, -1, INT_MIN},
    {INT_MIN, 1, 1, 2147483648LL},
    {INT_MIN, 3, 1, 6442450944LL},
    {INT_MIN, INT_MAX, -1, 4611686016279904256LL},
    {INT_MAX, INT_MAX - 1, 1, 4611686011984936962LL},
    {INT_MIN, -1073741824, -1073741824, INT_MIN},
    {kFib46, kFib45, 1, 2084036199823432510LL},
    {-kFib46, kFib45, -1, 2084036199823432510LL},
    {kFib46, -kFib45, 1, 2084036199823432510LL},
};

TEST(GcdLcm, FollowsTheSignedStepsForEveryPair) {
  for (const GcdLcmCase& c : kGcdLcmCases) {
    SCOPED_TRACE(testing::Message() << "gcdLcm(" << c.a << ", " << c.b << ")");
    const GcdLcmResult result = gcdLcm(c.a, c.b);
    EXPECT_EQ(result.gcd, c.gcd);
    EXPECT_EQ(result.lcm, c.lcm);
  }
}

// Every pair of small operands against the first multiple found by a plain
// search, and the gcd against divisibility.
TEST(GcdLcm, MatchesAPlainSearchOnSmallOperands) {
  for (std::int32_t a = -40; a <= 40; ++a) {
    for (std::int32_t b = -40; b <= 40; ++b) {
      if (a == 0 || b == 0) continue;
      const std::int64_t big = b < a ? a : b;
      const std::int64_t small = b < a ? b : a;
      std::int64_t k = 1;
      while ((big * k) % small != 0) ++k;
      const GcdLcmResult result = gcdLcm(a, b);
      ASSERT_EQ(result.lcm, big * k) << a << ", " << b;
      ASSERT_EQ(a % result.gcd, 0) << a << ", " << b;
      ASSERT_EQ(b % result.gcd, 0) << a << ", " << b;
      ASSERT_EQ(result.lcm % result.gcd, 0) << a << ", " << b;
      // No larger divisor: the gcd times the lcm is the product in size.
      ASSERT_EQ(std::abs(std::int64_t{result.gcd} * result.lcm), std::abs(big * small))
          << a << ", " << b;
    }
  }
}

struct NormalizeCase {
  std::int32_t whole;
  std::int32_t den;
  std::int32_t num;
  Answer expected;
};

const NormalizeCase kNormalizeCases[] = {
    {0, 4, 0, {0, 0, 0}},
    {3, 0, 0, {3, 0, 0}},
    {0, 8, 12, {1, 2, 1}},
    {1, 6, 9, {2, 2, 1}},
    {0, 3, 6, {2, 0, 0}},
    {0, 5, 0, {0, 0, 0}},
    {0, 4, 14, {3, 2, 1}},
    {1, 8, 12, {2, 2, 1}},
    {0, 7, 3, {0, 7, 3}},     // already in normal form
    {0, 1, 5, {5, 0, 0}},     // a denominator of 1
    {2, 81, 72, {2, 9, 8}},   // lowest terms by a factor of 9
    {0, 12, 19, {1, 12, 7}},  // 3/4 + 5/6
    {0, 4000, 3999, {0, 4000, 3999}},
    {4, 4, 4, {5, 0, 0}},
};

TEST(NormalizeAnswer, GivesTheNormalForm) {
  for (const NormalizeCase& c : kNormalizeCases) {
    SCOPED_TRACE(testing::Message()
                 << "normalizeAnswer(" << c.whole << ", " << c.den << ", " << c.num << ")");
    const Answer answer = normalizeAnswer(c.whole, c.den, c.num);
    EXPECT_EQ(answer.whole, c.expected.whole);
    EXPECT_EQ(answer.den, c.expected.den);
    EXPECT_EQ(answer.num, c.expected.num);
  }
}

}  // namespace
}  // namespace tavik
