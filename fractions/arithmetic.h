#pragma once

#include <cstdint>

#include "records.h"

namespace tavik {

struct GcdLcmResult {
  // Signed as Euclid by truncating remainders leaves it: GcdLcm(-4, -2) gives
  // -2, GcdLcm(6, -4) gives 2. It always fits in 32 bits.
  std::int32_t Gcd = 0;
  // The first multiple big * k (k >= 1) of the larger operand that the smaller
  // one divides. Held in 64 bits: for values typed by the learner it can leave
  // the 32-bit range, and only Gcd is used there.
  std::int64_t Lcm = 0;
};

// Greatest common divisor and least common multiple of two non-zero integers.
// Exact for any pair of non-zero int32 values: no overflow, no trap on
// INT_MIN % -1, no long search. A zero operand gives {0, 0}.
GcdLcmResult GcdLcm(std::int32_t a, std::int32_t b);

// The normal form of rawWhole + rawNum/rawDen (rawNum is never negative): an
// improper result becomes a mixed number in lowest terms, a whole result loses
// its fraction part.
Answer NormalizeAnswer(std::int32_t rawWhole, std::int32_t rawDen, std::int32_t rawNum);

}  // namespace tavik
