// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the answer check and the arithmetic under it.
//
// Input: one byte that picks the case, then little-endian 32-bit integers
// (missing bytes read as 0). Cases:
//   0  an arbitrary entry and an arbitrary answer (6 integers)
//   1  an arbitrary pair of non-zero values for gcdLcm (2 integers)
//   2  an answer in normal form built from 3 integers, a factor and an
//      arbitrary entry (7 integers)
//   3  a raw result for normalizeAnswer (3 integers)
// Every case checks properties that hold for any input; a violation aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "fractions/arithmetic.h"
#include "fractions/judge.h"
#include "fuzz/fuzz_input.h"
#include "tests/fractions/reference.h"

namespace tavik {
namespace {

using Input = FuzzInput;

[[noreturn]] void Fail(const char* what, const Entry& e, const Answer& a) {
  std::fprintf(stderr, "%s: entry (%d, %d, %d), answer (%d, %d, %d)\n", what, e.whole, e.den,
               e.num, a.whole, a.den, a.num);
  std::abort();
}

// The value of a mixed number, when it has one: (w, 0, 0) is w, and a
// numerator over a zero denominator has none.
bool valueOf(std::int64_t whole, std::int64_t den, std::int64_t num, reference::Rational& value) {
  if (den == 0) {
    if (num != 0) return false;
    value = reference::makeRational(whole, 1);
    return true;
  }
  value = reference::mixedValue(whole, den, num);
  return true;
}

bool sameValue(const Entry& e, const Answer& a) {
  reference::Rational x;
  reference::Rational y;
  return valueOf(e.whole, e.den, e.num, x) && valueOf(a.whole, a.den, a.num, y) && x == y;
}

// Any entry against any answer: the check follows its steps exactly, is
// Correct only for the answer itself, and never calls an entry of another
// value Simplify.
void arbitraryEntry(Input& in) {
  const Entry entry{in.nextInt(), in.nextInt(), in.nextInt()};
  const Answer answer{in.nextInt(), in.nextInt(), in.nextInt()};
  const Outcome outcome = judgeAnswer(entry, answer);
  if (outcome != reference::judgeEntry(entry, answer)) Fail("differs from the steps", entry, answer);
  const bool same = entry.whole == answer.whole && entry.den == answer.den &&
                    entry.num == answer.num;
  if ((outcome == Outcome::Correct) != same) Fail("Correct for another entry", entry, answer);
  if (outcome == Outcome::Simplify && !sameValue(entry, answer)) {
    Fail("Simplify for another value", entry, answer);
  }
}

// GcdLcm on any two non-zero values: the signed gcd of the steps, dividing
// both; the first multiple of the larger one that the smaller one divides.
void anyPair(Input& in) {
  std::int32_t a = in.nextInt();
  std::int32_t b = in.nextInt();
  if (a == 0) a = 1;
  if (b == 0) b = -1;
  const GcdLcmResult result = gcdLcm(a, b);
  const std::int64_t g = result.gcd;
  const std::int64_t big = b < a ? a : b;
  const std::int64_t small = b < a ? b : a;
  bool ok = g == reference::signedGcd(a, b) && a % g == 0 && b % g == 0;
  // No greater common divisor: a/g and b/g share no factor.
  ok = ok && std::gcd(a / g, b / g) == 1;
  // The lcm is big * k with k the smallest that small divides.
  ok = ok && result.lcm % big == 0 && result.lcm % small == 0;
  const std::int64_t k = result.lcm / big;
  ok = ok && k >= 1 && (k == 1 || (big * (k - 1)) % small != 0);
  if (!ok) {
    std::fprintf(stderr, "gcdLcm(%d, %d) gave %d, %lld\n", a, b, result.gcd,
                 static_cast<long long>(result.lcm));
    std::abort();
  }
}

bool fitsInt32(std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// A normal-form answer: its own entry is Correct; a multiple of its fraction,
// improper or not, negative or not, is Simplify; an arbitrary entry with
// nothing negative is Wrong exactly when its value differs.
void normalFormAnswer(Input& in) {
  const auto whole = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.nextInt()) % 1000000u);
  const auto rawDen = static_cast<std::uint32_t>(in.nextInt());
  const auto rawNum = static_cast<std::uint32_t>(in.nextInt());
  Answer answer{whole, 0, 0};
  if ((rawDen & 1u) != 0) {  // a fraction part, else a whole number
    const std::int32_t den = static_cast<std::int32_t>((rawDen >> 1) % 65535u) + 2;
    const std::int32_t num = static_cast<std::int32_t>(rawNum % static_cast<std::uint32_t>(den - 1)) + 1;
    const std::int32_t g = std::gcd(den, num);
    answer = {whole, den / g, num / g};
  }
  if (!reference::isNormalForm(answer)) std::abort();

  const Entry itself{answer.whole, answer.den, answer.num};
  if (judgeAnswer(itself, answer) != Outcome::Correct) Fail("its own entry", itself, answer);

  std::int64_t k = in.nextInt();
  if (k == 0) k = 2;
  if (answer.den != 0) {
    const std::int64_t d = k * answer.den;
    const std::int64_t n = k * answer.num;
    if (fitsInt32(d) && fitsInt32(n)) {
      const Entry scaled{answer.whole, static_cast<std::int32_t>(d),
                         static_cast<std::int32_t>(n)};
      const Outcome expected = k == 1 ? Outcome::Correct : Outcome::Simplify;
      if (judgeAnswer(scaled, answer) != expected) Fail("a multiple", scaled, answer);
    }
    const reference::Int128 improper =
        reference::Int128{std::int64_t{answer.whole} * answer.den + answer.num} * k;
    if (k > 0 && fitsInt32(d) && improper <= INT32_MAX) {
      const Entry entry{0, static_cast<std::int32_t>(d), static_cast<std::int32_t>(improper)};
      const Outcome expected = entry == itself ? Outcome::Correct : Outcome::Simplify;
      if (judgeAnswer(entry, answer) != expected) Fail("an improper multiple", entry, answer);
    }
  } else {
    // A whole number over any denominator.
    const std::int64_t n = k * answer.whole;
    if (fitsInt32(n)) {
      const Entry entry{0, static_cast<std::int32_t>(k), static_cast<std::int32_t>(n)};
      const Outcome expected = entry == itself ? Outcome::Correct : Outcome::Simplify;
      if (judgeAnswer(entry, answer) != expected) Fail("a whole over k", entry, answer);
    }
  }

  const Entry entry{in.nextInt(), in.nextInt(), in.nextInt()};
  const Outcome outcome = judgeAnswer(entry, answer);
  if (entry.whole >= 0 && entry.den > 0 && entry.num >= 0 &&
      (outcome != Outcome::Wrong) != sameValue(entry, answer)) {
    Fail("value and outcome disagree", entry, answer);
  }
}

// NormalizeAnswer on a raw result the generator could give at any size: the
// normal form of its value, and the raw result typed in is right in value.
void rawResult(Input& in) {
  const std::int32_t whole = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.nextInt()) >> 2);
  const std::int32_t den = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.nextInt()) >> 1);
  const std::int32_t num = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.nextInt()) >> 1);
  if (den == 0 || std::int64_t{whole} + num / den > INT32_MAX) return;
  const Answer answer = normalizeAnswer(whole, den, num);
  const Entry raw{whole, den, num};
  if (!reference::isNormalForm(answer) || !sameValue(raw, answer)) {
    Fail("not the normal form", raw, answer);
  }
  if (judgeAnswer(raw, answer) == Outcome::Wrong) Fail("the raw result", raw, answer);
}

}  // namespace
}  // namespace tavik

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavik::Input in(data, size);
  switch (in.nextByte() % 4) {
    case 0: tavik::arbitraryEntry(in); break;
    case 1: tavik::anyPair(in); break;
    case 2: tavik::normalFormAnswer(in); break;
    default: tavik::rawResult(in); break;
  }
  return 0;
}
