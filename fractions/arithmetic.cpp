// SPDX-License-Identifier: GPL-3.0-or-later
#include "arithmetic.h"

namespace tavik {

GcdLcmResult gcdLcm(std::int32_t a, std::int32_t b) {
  if (a == 0 || b == 0) return {};
  // Ordered by signed value; the larger one is "big".
  const std::int64_t big = b < a ? a : b;
  const std::int64_t small = b < a ? b : a;

  // Euclid by remainders. In 64 bits INT_MIN % -1 is simply 0, and C++'s %
  // already truncates towards zero with the sign of the dividend.
  std::int64_t x = big;
  std::int64_t y = small;
  for (;;) {
    const std::int64_t r = x % y;
    x = y;
    y = r;
    if (r == 0) break;
  }

  // A truncating remainder has the magnitude of the remainder of the
  // magnitudes, so |x| is the gcd of |big| and |small|. big * k is divisible by
  // small exactly when |small| / |x| divides k: the search for the first such
  // k ends there, without a step.
  const std::int64_t magnitude = x < 0 ? -x : x;
  const std::int64_t k = (small < 0 ? -small : small) / magnitude;
  return {static_cast<std::int32_t>(x), big * k};
}

Answer normalizeAnswer(std::int32_t rawWhole, std::int32_t rawDen, std::int32_t rawNum) {
  if (rawDen == 0 || rawNum == 0) return {rawWhole, 0, 0};
  Answer answer;
  answer.whole = rawWhole + rawNum / rawDen;
  const std::int32_t r = rawNum % rawDen;
  if (r == 0) return answer;
  const std::int32_t gcd = gcdLcm(rawDen, r).gcd;
  answer.den = rawDen / gcd;
  answer.num = r / gcd;
  return answer;
}

}  // namespace tavik
