// SPDX-License-Identifier: GPL-3.0-or-later
#include "judge.h"

#include <cstdint>
#include <numeric>

#include "arithmetic.h"

namespace tavik {

Outcome judgeAnswer(const Entry& entry, const Answer& answer) {
  if (entry.whole == answer.whole && entry.den == answer.den && entry.num == answer.num) {
    return Outcome::Correct;
  }

  // Carry the improper part into the whole part, truncating towards zero. In
  // 64 bits neither INT_MIN / -1 nor the sum can overflow, and a result beyond
  // 32 bits simply never equals the answer.
  std::int64_t w = entry.whole;
  std::int64_t d = entry.den;
  std::int64_t n = entry.num;
  if (d != 0) {
    w += n / d;
    n %= d;
  }

  if (answer.num == 0) {
    // A whole-number answer: the entered denominator plays no further part.
    return w == answer.whole && n == 0 ? Outcome::Simplify : Outcome::Wrong;
  }

  // Reducing the fraction leaves the whole part alone.
  if (d == 0 || n == 0 || w != answer.whole) return Outcome::Wrong;

  if (answer.den > 0 && answer.num > 0 &&
      std::gcd(answer.den, answer.num) == 1) {
    // The answer is in lowest terms, as every expected answer is. Then d and
    // n reduce to it exactly when they are t·Den and t·Num for some t ≠ 0:
    // the gcd of two values of one sign keeps that sign, so a negative t
    // reduces to the positive pair as well. No gcd of the entry is needed,
    // and the products stay below 2^62.
    return d * answer.num == n * answer.den ? Outcome::Simplify : Outcome::Wrong;
  }

  // Any other answer: divide by the signed gcd as it comes. n is a remainder
  // of d here, so both fit in 32 bits and |gcd| <= |n|.
  const std::int64_t gcd =
      gcdLcm(static_cast<std::int32_t>(d), static_cast<std::int32_t>(n)).gcd;
  d /= gcd;
  n /= gcd;
  return d == answer.den && n == answer.num ? Outcome::Simplify : Outcome::Wrong;
}

}  // namespace tavik
