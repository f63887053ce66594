// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "records.h"

namespace tavik {

struct GcdLcmResult {
  // Signed as Euclid by truncating remainders leaves it: gcdLcm(-4, -2) gives
  // -2, gcdLcm(6, -4) gives 2. It always fits in 32 bits.
  std::int32_t gcd = 0;
  // The first multiple big * k (k >= 1) of the larger operand that the smaller
  // one divides. Held in 64 bits: for values typed by the learner it can leave
  // the 32-bit range, and only gcd is used there.
  std::int64_t lcm = 0;
};

// Greatest common divisor and least common multiple of two non-zero integers.
// Exact for any pair of non-zero int32 values: no overflow, no trap on
// INT_MIN % -1, no long search. A zero operand gives {0, 0}.
GcdLcmResult gcdLcm(std::int32_t a, std::int32_t b);

// The normal form of rawWhole + rawNum/rawDen (rawNum is never negative): an
// improper result becomes a mixed number in lowest terms, a whole result loses
// its fraction part.
Answer normalizeAnswer(std::int32_t rawWhole, std::int32_t rawDen, std::int32_t rawNum);

}  // namespace tavik
