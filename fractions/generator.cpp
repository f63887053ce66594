#include "generator.h"

#include "arithmetic.h"

namespace tavik {
namespace {

// A numerator from Random(n) + 1 that is never a multiple of its denominator.
std::int32_t DrawNumerator(Random& random, std::int32_t den, std::int32_t n) {
  std::int32_t num = 0;
  do {
    num = random(n) + 1;
  } while (num % den == 0);
  return num;
}

void DrawWholeParts(Random& random, const ProblemOptions& options, Problem& p) {
  if (options.WithWhole != 0) {
    p.Whole1 = random(10);
    p.Whole2 = random(10);
  } else {
    p.Whole1 = 0;
    p.Whole2 = 0;
  }
}

struct Raw {
  std::int32_t whole = 0;
  std::int32_t den = 0;
  std::int32_t num = 0;
};

Raw SameDenAdd(Random& random, const ProblemOptions& options, Problem& p) {
  const std::int32_t m = options.Level != 0 ? 98 : 8;
  const std::int32_t d = random(m) + 2;
  p.Den1 = p.Den2 = d;
  p.Num1 = DrawNumerator(random, d, m + 1);
  p.Num2 = DrawNumerator(random, d, m + 1);
  DrawWholeParts(random, options, p);
  return {p.Whole1 + p.Whole2, d, p.Num1 + p.Num2};
}

Raw SameDenSub(Random& random, const ProblemOptions& options, Problem& p) {
  const std::int32_t m = options.Level != 0 ? 98 : 8;
  std::int32_t diff = 0;
  do {
    const std::int32_t d = random(m) + 2;
    p.Den1 = p.Den2 = d;
    p.Num1 = DrawNumerator(random, d, m + 1);
    p.Num2 = DrawNumerator(random, d, m + 1);
    DrawWholeParts(random, options, p);
    diff = (p.Whole1 * d + p.Num1) - (p.Whole2 * d + p.Num2);
  } while (diff < 0);
  return {0, p.Den1, diff};
}

Raw DiffDenAdd(Random& random, const ProblemOptions& options, Problem& p) {
  p.Den1 = random(8) + 2;
  p.Num1 = DrawNumerator(random, p.Den1, 9);
  p.Den2 = random(9) + 2;
  p.Num2 = DrawNumerator(random, p.Den2, 8);
  DrawWholeParts(random, options, p);
  const auto l = static_cast<std::int32_t>(GcdLcm(p.Den1, p.Den2).Lcm);
  return {p.Whole1 + p.Whole2, l, p.Num1 * (l / p.Den1) + p.Num2 * (l / p.Den2)};
}

Raw DiffDenSub(Random& random, const ProblemOptions& options, Problem& p) {
  std::int32_t diff = 0;
  std::int32_t l = 0;
  do {
    p.Den1 = random(8) + 2;
    p.Num1 = DrawNumerator(random, p.Den1, 9);
    p.Den2 = random(8) + 2;
    p.Num2 = DrawNumerator(random, p.Den2, 9);
    DrawWholeParts(random, options, p);
    l = static_cast<std::int32_t>(GcdLcm(p.Den1, p.Den2).Lcm);
    diff = p.Whole1 * l + p.Num1 * (l / p.Den1) - p.Whole2 * l - p.Num2 * (l / p.Den2);
  } while (diff < 0);
  return {0, l, diff};
}

Raw Multiply(Random& random, const ProblemOptions& options, Problem& p) {
  const std::int32_t m = options.Level != 0 ? 18 : 8;
  p.Den1 = random(m) + 2;
  p.Den2 = random(m) + 2;
  p.Num1 = DrawNumerator(random, p.Den1, m);
  p.Num2 = DrawNumerator(random, p.Den2, m);
  if (options.WithWhole != 0) {
    p.Whole1 = random(10);
    p.Whole2 = random(10);
    p.Den1 = random(m) + 2;
    p.Num1 = DrawNumerator(random, p.Den1, m + 1);
    p.Den2 = random(m) + 2;
    p.Num2 = DrawNumerator(random, p.Den2, m + 1);
  }
  return {0, p.Den1 * p.Den2, (p.Whole1 * p.Den1 + p.Num1) * (p.Whole2 * p.Den2 + p.Num2)};
}

Raw Divide(Random& random, const ProblemOptions& options, Problem& p) {
  const std::int32_t m = options.Level != 0 ? 19 : 8;
  const auto draw = [&] {
    p.Den1 = random(m) + 2;
    p.Den2 = random(m) + 2;
    p.Num1 = DrawNumerator(random, p.Den1, m + 1);
    p.Num2 = DrawNumerator(random, p.Den2, m + 1);
  };
  draw();
  if (options.WithWhole != 0) {
    p.Whole1 = random(10);
    p.Whole2 = random(10);
    draw();
  }
  return {0, (p.Whole2 * p.Den2 + p.Num2) * p.Den1, (p.Whole1 * p.Den1 + p.Num1) * p.Den2};
}

Raw Reduce(Random& random, const ProblemOptions& options, Problem& p) {
  const std::int32_t f = random(9) + 1;
  p.Den1 = (random(9) + 1) * f;
  p.Num1 = (random(9) + 1) * f;
  if (options.Level == 0) {
    // Easy problems are never improper, though Num1 may equal Den1.
    while (p.Den1 < p.Num1) {
      p.Den1 = (random(9) + 1) * f;
      p.Num1 = (random(9) + 1) * f;
    }
  }
  p.Whole1 = options.WithWhole != 0 ? random(10) : 0;
  return {0, p.Den1, p.Whole1 * p.Den1 + p.Num1};
}

}  // namespace

void GenerateProblem(FractionRecords& records, const ProblemOptions& options, bool printing,
                     Random& random, const Clock& clock) {
  if (!printing) random.Seed(static_cast<std::uint64_t>(clock.MillisecondsSinceMidnightUtc()));

  records.problem = {};
  records.answer = {};
  records.entry = {};
  records.operatorSign = OperatorSignOf(options.Kind);

  Problem& p = records.problem;
  Raw raw;
  switch (options.Kind) {
    case ProblemKind::SameDenAdd: raw = SameDenAdd(random, options, p); break;
    case ProblemKind::SameDenSub: raw = SameDenSub(random, options, p); break;
    case ProblemKind::DiffDenAdd: raw = DiffDenAdd(random, options, p); break;
    case ProblemKind::DiffDenSub: raw = DiffDenSub(random, options, p); break;
    case ProblemKind::Multiply: raw = Multiply(random, options, p); break;
    case ProblemKind::Divide: raw = Divide(random, options, p); break;
    case ProblemKind::Reduce: raw = Reduce(random, options, p); break;
  }
  records.answer = NormalizeAnswer(raw.whole, raw.den, raw.num);
}

}  // namespace tavik
