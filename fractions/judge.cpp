#include "judge.h"

#include <cstdint>

#include "arithmetic.h"

namespace tavik {

Outcome JudgeAnswer(const Entry& entry, const Answer& answer) {
  if (entry.Whole == answer.Whole && entry.Den == answer.Den && entry.Num == answer.Num) {
    return Outcome::Correct;
  }

  // Carry the improper part into the whole part, truncating towards zero. In
  // 64 bits neither INT_MIN / -1 nor the sum can overflow, and a result beyond
  // 32 bits simply never equals the answer.
  std::int64_t w = entry.Whole;
  std::int64_t d = entry.Den;
  std::int64_t n = entry.Num;
  if (d != 0) {
    w += n / d;
    n %= d;
  }

  if (answer.Num == 0) {
    // A whole-number answer: the entered denominator plays no further part.
    return w == answer.Whole && n == 0 ? Outcome::Simplify : Outcome::Wrong;
  }

  if (d == 0 || n == 0) return Outcome::Wrong;
  // n is a remainder of d here, so both fit in 32 bits; the gcd keeps its
  // sign, so two negative values reduce to positive ones.
  const std::int64_t gcd =
      GcdLcm(static_cast<std::int32_t>(d), static_cast<std::int32_t>(n)).Gcd;
  d /= gcd;
  n /= gcd;
  return w == answer.Whole && d == answer.Den && n == answer.Num ? Outcome::Simplify
                                                                 : Outcome::Wrong;
}

}  // namespace tavik
