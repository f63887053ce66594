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
inline std::int64_t SignedGcd(std::int64_t a, std::int64_t b) {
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
inline Outcome Judge(const Entry& entry, const Answer& answer) {
  if (entry.Whole == answer.Whole && entry.Den == answer.Den && entry.Num == answer.Num) {
    return Outcome::Correct;
  }
  std::int64_t w = entry.Whole;
  std::int64_t d = entry.Den;
  std::int64_t n = entry.Num;
  if (d != 0) {
    w = w + n / d;
    n = n % d;
  }
  if (answer.Num == 0) return w == answer.Whole && n == 0 ? Outcome::Simplify : Outcome::Wrong;
  if (d == 0 || n == 0) return Outcome::Wrong;
  const std::int64_t g = SignedGcd(d, n);
  d /= g;
  n /= g;
  return w == answer.Whole && d == answer.Den && n == answer.Num ? Outcome::Simplify
                                                                 : Outcome::Wrong;
}

// An exact rational num/den with den > 0 in lowest terms.
struct Rational {
  std::int64_t num = 0;
  std::int64_t den = 1;
};

inline Rational Make(std::int64_t num, std::int64_t den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  const std::int64_t g = std::gcd(num, den);
  return {num / g, den / g};
}

// whole + num/den; den must not be 0.
inline Rational Mixed(std::int64_t whole, std::int64_t den, std::int64_t num) {
  return Make(whole * den + num, den);
}

inline Rational operator+(Rational a, Rational b) {
  return Make(a.num * b.den + b.num * a.den, a.den * b.den);
}
inline Rational operator-(Rational a, Rational b) {
  return Make(a.num * b.den - b.num * a.den, a.den * b.den);
}
inline Rational operator*(Rational a, Rational b) { return Make(a.num * b.num, a.den * b.den); }
inline Rational operator/(Rational a, Rational b) { return Make(a.num * b.den, a.den * b.num); }

inline bool operator==(Rational a, Rational b) {
  return Int128{a.num} * b.den == Int128{b.num} * a.den;
}

// The normal form of a value that is not negative: a mixed number in lowest
// terms, or a whole number without a fraction part.
inline Answer NormalForm(Rational value) {
  const auto whole = static_cast<std::int32_t>(value.num / value.den);
  const auto rest = static_cast<std::int32_t>(value.num % value.den);
  if (rest == 0) return {whole, 0, 0};
  return {whole, static_cast<std::int32_t>(value.den), rest};
}

// Whether an answer obeys the normal form.
inline bool IsNormalForm(const Answer& a) {
  if (a.Den == 0 && a.Num == 0) return true;
  return a.Whole >= 0 && a.Num > 0 && a.Num < a.Den && std::gcd(a.Den, a.Num) == 1;
}

}  // namespace tavik::reference
