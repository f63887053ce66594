// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fractions/generator.h"
#include "fractions/records.h"

namespace tavik {

// The largest number a problem typed for `tavik explain` may have in any of
// its places (whole part, numerator, denominator): far beyond what the
// program poses, and small enough that every step of a worked solution is
// exact.
inline constexpr std::int32_t kExplainLargest = 10000;

// A problem as a teacher types it from a worksheet: "1/2+1/3",
// "4 1/4 - 2 3/4", "2/3 × 1/4", "12/18" (one number: reducing it).
struct TypedProblem {
  ProblemKind kind = ProblemKind::Reduce;
  Problem problem;
};

// What a reading gives: the value, or the one line that says what is wrong
// with the text and what is allowed (Japanese, English in brackets).
template <typename T>
struct Reading {
  std::optional<T> value;
  std::string error;
};

// Operators: + - × ÷, also * x : and the minus sign, each in its full-width
// form as well. Digits ASCII or full width; blanks ASCII or full width. A
// mixed number is "4 1/4"; a whole number is a fraction over 1, except a
// whole number taken away from, which stays a whole number (den 0, as
// "3 - 2 1/5" is explained). A "=" at the end is left out. The kind follows
// from the operator and whether the two denominators are equal.
// Refused: anything else, a denominator of 0, a numerator of 0, dividing by
// 0, a difference below 0, numbers beyond kExplainLargest and an answer
// beyond 32 bits. What is read has a worked solution.
Reading<TypedProblem> readProblem(std::string_view text);

// An answer as typed: "3", "3/4", "1 3/4"; any whole, numerator and
// denominator up to 2147483647, a denominator of 0 included.
Reading<Entry> readAnswer(std::string_view text);

}  // namespace tavik
