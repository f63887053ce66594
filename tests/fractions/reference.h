// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reference arithmetic for the fraction tests and the fuzzer, written apart
// from the production code: the answer check step by step in 64 bits, and
// exact rationals. Slow and plain on purpose.

#include <cstdint>
#include <numeric>

#include "fractions/judge.h"
#include "fractions/records.h"

namespace tavik::reference {

__extension__ typedef __int128 Int128;

// Euclid by truncating remainders on the pair ordered by signed value; the
// last non-zero divisor, sign included. Both operands non-zero.
inline std::int64_t signedGcd(std::int64_t a, std::int64_t b) {
  std::int64_t x = b < a ? a : b;
  std::int64_t y = b < a ? b : a;
  while (y != 0) {
    const std::int64_t r = x % y;
    x = y;
    y = r;
  }
  return x;
}

// The answer check as its four steps read, without any shortcut.
inline Outcome judgeEntry(const Entry& entry, const Answer& answer) {
  if (entry.whole == answer.whole && entry.den == answer.den && entry.num == answer.num) {
    return Outcome::Correct;
  }
  std::int64_t w = entry.whole;
  std::int64_t d = entry.den;
  std::int64_t n = entry.num;
  if (d != 0) {
    w = w + n / d;
    n = n % d;
  }
  if (answer.num == 0) return w == answer.whole && n == 0 ? Outcome::Simplify : Outcome::Wrong;
  if (d == 0 || n == 0) return Outcome::Wrong;
  const std::int64_t g = signedGcd(d, n);
  d /= g;
  n /= g;
  return w == answer.whole && d == answer.den && n == answer.num ? Outcome::Simplify
                                                                 : Outcome::Wrong;
}

// An exact rational num/den with den > 0 in lowest terms.
struct Rational {
  std::int64_t num = 0;
  std::int64_t den = 1;
};

inline Rational makeRational(std::int64_t num, std::int64_t den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  const std::int64_t g = std::gcd(num, den);
  return {num / g, den / g};
}

// whole + num/den; den must not be 0.
inline Rational mixedValue(std::int64_t whole, std::int64_t den, std::int64_t num) {
  return makeRational(whole * den + num, den);
}

inline Rational operator+(Rational a, Rational b) {
  return makeRational(a.num * b.den + b.num * a.den, a.den * b.den);
}
inline Rational operator-(Rational a, Rational b) {
  return makeRational(a.num * b.den - b.num * a.den, a.den * b.den);
}
inline Rational operator*(Rational a, Rational b) { return makeRational(a.num * b.num, a.den * b.den); }
inline Rational operator/(Rational a, Rational b) { return makeRational(a.num * b.den, a.den * b.num); }

inline bool operator==(Rational a, Rational b) {
  return Int128{a.num} * b.den == Int128{b.num} * a.den;
}

// The normal form of a value that is not negative: a mixed number in lowest
// terms, or a whole number without a fraction part.
inline Answer normalForm(Rational value) {
  const auto whole = static_cast<std::int32_t>(value.num / value.den);
  const auto rest = static_cast<std::int32_t>(value.num % value.den);
  if (rest == 0) return {whole, 0, 0};
  return {whole, static_cast<std::int32_t>(value.den), rest};
}

// Whether an answer obeys the normal form.
inline bool isNormalForm(const Answer& a) {
  if (a.den == 0 && a.num == 0) return true;
  return a.whole >= 0 && a.num > 0 && a.num < a.den && std::gcd(a.den, a.num) == 1;
}

}  // namespace tavik::reference
