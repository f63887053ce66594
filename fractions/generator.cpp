// SPDX-License-Identifier: GPL-3.0-or-later
#include "generator.h"

#include "arithmetic.h"

namespace tavik {
namespace {

// A numerator from Random(n) + 1 that is never a multiple of its denominator.
std::int32_t drawNumerator(Random& random, std::int32_t den, std::int32_t n) {
  std::int32_t num = 0;
  // Needs den of at least 2, which the callers ensure by adding 2 to their draw: with den 1 every
  // num is a multiple and the loop would never end.
  do {
    num = random(n) + 1;
  } while (num % den == 0);
  return num;
}

void drawWholeParts(Random& random, const ProblemOptions& options, Problem& p) {
  if (options.withWhole != 0) {
    p.whole1 = random(10);
    p.whole2 = random(10);
  } else {
    p.whole1 = 0;
    p.whole2 = 0;
  }
}

// An answer before normalizeAnswer, read as whole + num/den. num may exceed den; apart from the
// additions, each kind folds its whole parts into num and leaves whole at 0.
struct Raw {
  std::int32_t whole = 0;
  std::int32_t den = 0;
  std::int32_t num = 0;
};

Raw sameDenAdd(Random& random, const ProblemOptions& options, Problem& p) {
  const std::int32_t m = options.level != 0 ? 98 : 8;
  const std::int32_t d = random(m) + 2;
  p.den1 = p.den2 = d;
  p.num1 = drawNumerator(random, d, m + 1);
  p.num2 = drawNumerator(random, d, m + 1);
  drawWholeParts(random, options, p);
  // Whole parts and numerators are summed apart and the carry is left to normalizeAnswer: 1 3/4 +
  // 2 3/4 gives {3, 4, 6}, which becomes 4 1/2.
  return {p.whole1 + p.whole2, d, p.num1 + p.num2};
}

Raw sameDenSub(Random& random, const ProblemOptions& options, Problem& p) {
  const std::int32_t m = options.level != 0 ? 98 : 8;
  std::int32_t diff = 0;
  do {
    const std::int32_t d = random(m) + 2;
    p.den1 = p.den2 = d;
    p.num1 = drawNumerator(random, d, m + 1);
    p.num2 = drawNumerator(random, d, m + 1);
    drawWholeParts(random, options, p);
    // Both operands are compared as counts of 1/d, so 3 1/4 - 1 3/4 is 13 - 7 = 6, later 1 1/2. A
    // negative result redraws everything, denominator included; zero is accepted.
    diff = (p.whole1 * d + p.num1) - (p.whole2 * d + p.num2);
  } while (diff < 0);
  return {0, p.den1, diff};
}

Raw diffDenAdd(Random& random, const ProblemOptions& options, Problem& p) {
  p.den1 = random(8) + 2;
  p.num1 = drawNumerator(random, p.den1, 9);
  p.den2 = random(9) + 2;
  p.num2 = drawNumerator(random, p.den2, 8);
  drawWholeParts(random, options, p);
  // The lcm is 64 bits wide for typed values, but denominators this small keep it within 32. For
  // 1/4 + 1/6 it is 12, and the numerators scale to 3 + 2 = 5.
  const auto l = static_cast<std::int32_t>(gcdLcm(p.den1, p.den2).lcm);
  return {p.whole1 + p.whole2, l, p.num1 * (l / p.den1) + p.num2 * (l / p.den2)};
}

Raw diffDenSub(Random& random, const ProblemOptions& options, Problem& p) {
  std::int32_t diff = 0;
  std::int32_t l = 0;
  do {
    p.den1 = random(8) + 2;
    p.num1 = drawNumerator(random, p.den1, 9);
    p.den2 = random(8) + 2;
    p.num2 = drawNumerator(random, p.den2, 9);
    drawWholeParts(random, options, p);
    l = static_cast<std::int32_t>(gcdLcm(p.den1, p.den2).lcm);
    // Everything is counted in units of 1/l before subtracting: 2 1/4 - 1 5/6 has l = 12 and gives
    // 24 + 3 - 12 - 10 = 5, so 5/12.
    diff = p.whole1 * l + p.num1 * (l / p.den1) - p.whole2 * l - p.num2 * (l / p.den2);
  } while (diff < 0);
  return {0, l, diff};
}

Raw multiply(Random& random, const ProblemOptions& options, Problem& p) {
  const std::int32_t m = options.level != 0 ? 18 : 8;
  p.den1 = random(m) + 2;
  p.den2 = random(m) + 2;
  p.num1 = drawNumerator(random, p.den1, m);
  p.num2 = drawNumerator(random, p.den2, m);
  if (options.withWhole != 0) {
    p.whole1 = random(10);
    p.whole2 = random(10);
    // These draws replace the fractions drawn above, with a numerator bound one higher. The
    // earlier draws still advance random, so removing them would change the problems that follow
    // from a given random state.
    p.den1 = random(m) + 2;
    p.num1 = drawNumerator(random, p.den1, m + 1);
    p.den2 = random(m) + 2;
    p.num2 = drawNumerator(random, p.den2, m + 1);
  }
  return {0, p.den1 * p.den2, (p.whole1 * p.den1 + p.num1) * (p.whole2 * p.den2 + p.num2)};
}

Raw divide(Random& random, const ProblemOptions& options, Problem& p) {
  const std::int32_t m = options.level != 0 ? 19 : 8;
  const auto draw = [&] {
    p.den1 = random(m) + 2;
    p.den2 = random(m) + 2;
    p.num1 = drawNumerator(random, p.den1, m + 1);
    p.num2 = drawNumerator(random, p.den2, m + 1);
  };
  draw();
  if (options.withWhole != 0) {
    p.whole1 = random(10);
    p.whole2 = random(10);
    draw();
  }
  // Multiplies by the reciprocal: 1 1/2 ÷ 3/4 gives den 3 * 2 = 6 and num 3 * 4 = 12, so 2. The
  // den cannot be zero because num2 is at least 1.
  return {0, (p.whole2 * p.den2 + p.num2) * p.den1, (p.whole1 * p.den1 + p.num1) * p.den2};
}

Raw reduce(Random& random, const ProblemOptions& options, Problem& p) {
  // The factor f is shared by numerator and denominator so that it can be cancelled: f = 4 with 3
  // and 2 gives 8/12, which reduces to 2/3. Redraws below keep the same f.
  const std::int32_t f = random(9) + 1;
  p.den1 = (random(9) + 1) * f;
  p.num1 = (random(9) + 1) * f;
  if (options.level == 0) {
    // Easy problems are never improper, though Num1 may equal Den1.
    while (p.den1 < p.num1) {
      p.den1 = (random(9) + 1) * f;
      p.num1 = (random(9) + 1) * f;
    }
  }
  p.whole1 = options.withWhole != 0 ? random(10) : 0;
  return {0, p.den1, p.whole1 * p.den1 + p.num1};
}

// The unreduced answer of a problem from its operands, as each kind's drawing
// above computes it.
Raw rawOf(ProblemKind kind, const Problem& p) {
  const auto lcm = [&p] { return static_cast<std::int32_t>(gcdLcm(p.den1, p.den2).lcm); };
  switch (kind) {
    case ProblemKind::SameDenAdd: return {p.whole1 + p.whole2, p.den1, p.num1 + p.num2};
    case ProblemKind::SameDenSub:
      // Uses den1 as the denominator of the whole difference, so it holds only while den1 equals
      // den2, as sameDenSub draws them.
      return {0, p.den1, (p.whole1 * p.den1 + p.num1) - (p.whole2 * p.den2 + p.num2)};
    case ProblemKind::DiffDenAdd: {
      // Both denominators must be non-zero: gcdLcm would return 0 and the divisions below would
      // divide by zero.
      const std::int32_t l = lcm();
      return {p.whole1 + p.whole2, l, p.num1 * (l / p.den1) + p.num2 * (l / p.den2)};
    }
    case ProblemKind::DiffDenSub: {
      const std::int32_t l = lcm();
      return {0, l, p.whole1 * l + p.num1 * (l / p.den1) - p.whole2 * l - p.num2 * (l / p.den2)};
    }
    case ProblemKind::Multiply:
      return {0, p.den1 * p.den2, (p.whole1 * p.den1 + p.num1) * (p.whole2 * p.den2 + p.num2)};
    case ProblemKind::Divide:
      return {0, (p.whole2 * p.den2 + p.num2) * p.den1, (p.whole1 * p.den1 + p.num1) * p.den2};
    case ProblemKind::Reduce: return {0, p.den1, p.whole1 * p.den1 + p.num1};
  }
  return {};
}

}  // namespace

// Works the answer out again from the operands alone, with no random draw. rawOf repeats the
// formulas of the drawing functions, so a change to one must be made in the other. A subtraction
// must not go below zero, since normalizeAnswer expects a non-negative numerator.
GeneratedProblem problemOf(ProblemKind kind, const Problem& problem) {
  const Raw raw = rawOf(kind, problem);
  return {problem, normalizeAnswer(raw.whole, raw.den, raw.num), operatorOf(kind)};
}

GeneratedProblem generateProblem(const ProblemOptions& options, Random& random) {
  GeneratedProblem generated;
  generated.op = operatorOf(options.kind);
  // p refers into generated, so the drawing function fills in the operands there while its return
  // value carries only the raw answer, normalized after the switch.
  Problem& p = generated.problem;
  Raw raw;
  switch (options.kind) {
    case ProblemKind::SameDenAdd: raw = sameDenAdd(random, options, p); break;
    case ProblemKind::SameDenSub: raw = sameDenSub(random, options, p); break;
    case ProblemKind::DiffDenAdd: raw = diffDenAdd(random, options, p); break;
    case ProblemKind::DiffDenSub: raw = diffDenSub(random, options, p); break;
    case ProblemKind::Multiply: raw = multiply(random, options, p); break;
    case ProblemKind::Divide: raw = divide(random, options, p); break;
    case ProblemKind::Reduce: raw = reduce(random, options, p); break;
  }
  generated.answer = normalizeAnswer(raw.whole, raw.den, raw.num);
  return generated;
}

}  // namespace tavik
