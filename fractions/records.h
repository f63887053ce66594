// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace tavik {

// A mixed number (whole, den, num) stands for whole + num/den; den 0 means
// there is no fraction part, and then num is 0 as well.

// The current problem: two operands. A Reduce problem has no second operand
// (all three of its fields are 0).
struct Problem {
  std::int32_t whole1 = 0;
  std::int32_t den1 = 0;
  std::int32_t num1 = 0;
  std::int32_t whole2 = 0;
  std::int32_t den2 = 0;
  std::int32_t num2 = 0;

  friend bool operator==(const Problem&, const Problem&) = default;
};

// The expected answer, always in normal form: either whole >= 0 with
// 0 < num < den in lowest terms, or a whole number with den = num = 0.
struct Answer {
  std::int32_t whole = 0;
  std::int32_t den = 0;
  std::int32_t num = 0;

  friend bool operator==(const Answer&, const Answer&) = default;
};

// What the learner typed. Any value is possible, none obeys an invariant.
struct Entry {
  std::int32_t whole = 0;
  std::int32_t den = 0;
  std::int32_t num = 0;

  friend bool operator==(const Entry&, const Entry&) = default;
};

}  // namespace tavik
