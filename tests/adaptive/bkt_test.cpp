// SPDX-License-Identifier: GPL-3.0-or-later
// The BKT update replayed over answer strings and compared with the same
// update done in exact fractions here, clamp included.
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "adaptive/bkt.h"

namespace tavik::adaptive {
namespace {

// An exact fraction n/d with d > 0, kept in lowest terms; 128 bits hold
// the products of a few updates.
__extension__ typedef __int128 Wide;

struct Q {
  Wide n, d;
  Q(Wide num, Wide den = 1) : n(num), d(den) { reduce(); }
  void reduce() {
    Wide a = n < 0 ? -n : n, b = d;
    while (b != 0) {
      const Wide t = a % b;
      a = b;
      b = t;
    }
    if (a > 1) {
      n /= a;
      d /= a;
    }
  }
  double value() const { return static_cast<double>(n) / static_cast<double>(d); }
};
Q operator+(Q a, Q b) { return Q(a.n * b.d + b.n * a.d, a.d * b.d); }
Q operator-(Q a, Q b) { return Q(a.n * b.d - b.n * a.d, a.d * b.d); }
Q operator*(Q a, Q b) { return Q(a.n * b.n, a.d * b.d); }
Q operator/(Q a, Q b) { return Q(a.n * b.d, a.d * b.n); }
bool operator<(Q a, Q b) { return a.n * b.d < b.n * a.d; }

struct ExactParameters {
  Q learn{1, 10}, guess{1, 10}, slip{1, 10}, floor{1, 100}, ceiling{99, 100};
};

Q exactUpdate(Q p, bool right, const ExactParameters& k) {
  const Q one(1);
  const Q posterior = right ? p * (one - k.slip) / (p * (one - k.slip) + (one - p) * k.guess)
                            : p * k.slip / (p * k.slip + (one - p) * (one - k.guess));
  Q next = posterior + (one - posterior) * k.learn;
  if (next < k.floor) next = k.floor;
  if (k.ceiling < next) next = k.ceiling;
  return next;
}

struct Case {
  const char* name;
  double start;
  Q exactStart;
  std::string answers;  // R right, W wrong
  Q expected;           // worked out by hand; the exact replay must agree
  bool noLearning = false;
  Q guess{1, 10}, slip{1, 10};
};

TEST(Bkt, UpdateMatchesExactFractions) {
  const Case cases[] = {
      // 0.1·0.9 / (0.09 + 0.9·0.1) = 1/2, then 1/2 + 1/2·1/10 = 11/20.
      {"right from the prior", 0.1, Q(1, 10), "R", Q(11, 20)},
      // 0.01 / (0.01 + 0.81) = 1/82, then 1/82 + 81/82·1/10 = 91/820.
      {"wrong from the prior", 0.1, Q(1, 10), "W", Q(91, 820)},
      // 11/20 → 0.495/0.54 = 11/12, + 1/120 = 111/120.
      {"two right", 0.1, Q(1, 10), "RR", Q(111, 120)},
      // 111/120 right gives 0.9916…, held at the ceiling 99/100.
      {"three right hit the ceiling", 0.1, Q(1, 10), "RRR", Q(99, 100)},
      // From the ceiling one miss: 0.099 / 0.108 = 11/12, + 1/120 = 111/120 < 0.95.
      {"one miss drops a mastered skill", 0.99, Q(99, 100), "W", Q(111, 120)},
      {"mixed", 0.1, Q(1, 10), "RWRRW", Q(0)},
      {"long run of misses stays above the prior", 0.1, Q(1, 10), "WWWWWW", Q(0)},
      // Without learning two misses fall below the floor: 1/82, then
      // (1/820) / (1/820 + 81/82·9/10) = 1/730, held at 1/100.
      {"floor", 0.1, Q(1, 10), "WW", Q(1, 100), true},
      // Guess 1/5, slip 1/10, so that the two cannot stand in for each other:
      // 0.09 / (0.09 + 0.9·0.2) = 1/3, then 1/3 + 2/3·1/10 = 2/5.
      {"right, guess above slip", 0.1, Q(1, 10), "R", Q(2, 5), false, Q(1, 5), Q(1, 10)},
      // 0.01 / (0.01 + 0.9·0.8) = 1/73, then 1/73 + 72/73·1/10 = 41/365.
      {"wrong, guess above slip", 0.1, Q(1, 10), "W", Q(41, 365), false, Q(1, 5), Q(1, 10)},
      // And the other way round: 0.1·0.8 / (0.08 + 0.9·0.1) = 8/17, + 9/170 = 89/170.
      {"right, slip above guess", 0.1, Q(1, 10), "R", Q(89, 170), false, Q(1, 10), Q(1, 5)},
      {"mixed, guess above slip", 0.1, Q(1, 10), "RWRRW", Q(0), false, Q(1, 5), Q(1, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BktParameters parameters;
    ExactParameters exact;
    parameters.guess = c.guess.value();
    parameters.slip = c.slip.value();
    exact.guess = c.guess;
    exact.slip = c.slip;
    if (c.noLearning) {
      parameters.learn = 0;
      exact.learn = Q(0);
    }
    double p = c.start;
    Q q = c.exactStart;
    for (char answer : c.answers) {
      p = bktUpdate(p, answer == 'R', parameters);
      q = exactUpdate(q, answer == 'R', exact);
      EXPECT_NEAR(p, q.value(), 1e-12);
    }
    if (c.expected.n != 0) {
      EXPECT_TRUE(q.n == c.expected.n && q.d == c.expected.d)
          << static_cast<long long>(q.n) << "/" << static_cast<long long>(q.d);
    }
  }
}

TEST(Bkt, MasteryNeedsThreeRightFromThePrior) {
  const BktParameters k;
  double p = k.prior;
  int rights = 0;
  while (p < k.mastered) {
    p = bktUpdate(p, true, k);
    ++rights;
  }
  EXPECT_EQ(rights, 3);
}

TEST(Bkt, StaysWithinBounds) {
  const BktParameters k;
  for (double p : {0.0, 0.005, 0.5, 0.995, 1.0}) {
    for (bool right : {false, true}) {
      const double next = bktUpdate(p, right, k);
      EXPECT_GE(next, k.floor) << p;
      EXPECT_LE(next, k.ceiling) << p;
    }
  }
}

}  // namespace
}  // namespace tavik::adaptive
