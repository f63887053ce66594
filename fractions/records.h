#pragma once

#include <cstdint>

namespace tavik {

// A mixed number (whole, den, num) stands for whole + num/den; den 0 means
// there is no fraction part, and then num is 0 as well.

// The current problem: two operands. A Reduce problem has no second operand
// (all three of its fields are 0).
struct Problem {
  std::int32_t Whole1 = 0;
  std::int32_t Den1 = 0;
  std::int32_t Num1 = 0;
  std::int32_t Whole2 = 0;
  std::int32_t Den2 = 0;
  std::int32_t Num2 = 0;

  friend bool operator==(const Problem&, const Problem&) = default;
};

// The expected answer, always in normal form: either Whole >= 0 with
// 0 < Num < Den in lowest terms, or a whole number with Den = Num = 0.
struct Answer {
  std::int32_t Whole = 0;
  std::int32_t Den = 0;
  std::int32_t Num = 0;

  friend bool operator==(const Answer&, const Answer&) = default;
};

// What the learner typed. Any value is possible, none obeys an invariant.
struct Entry {
  std::int32_t Whole = 0;
  std::int32_t Den = 0;
  std::int32_t Num = 0;

  friend bool operator==(const Entry&, const Entry&) = default;
};

}  // namespace tavik
