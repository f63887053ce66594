// SPDX-License-Identifier: GPL-3.0-or-later
#include "fractions/generator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tests/fractions/reference.h"

namespace tavik {

constexpr std::array<const char*, kProblemKindCount> kKindNames = {
    "SameDenAdd", "SameDenSub", "DiffDenAdd", "DiffDenSub", "Multiply", "Divide", "Reduce"};

void PrintTo(const ProblemOptions& o, std::ostream* out) {
  *out << kKindNames[static_cast<std::size_t>(o.kind)] << " whole " << o.withWhole << " level "
       << o.level;
}

namespace {


std::string describe(const Problem& p) {
  std::ostringstream out;
  out << "(" << p.whole1 << ", " << p.den1 << ", " << p.num1 << ") and (" << p.whole2 << ", "
      << p.den2 << ", " << p.num2 << ")";
  return out.str();
}

std::string describe(const Answer& a) {
  std::ostringstream out;
  out << "(" << a.whole << ", " << a.den << ", " << a.num << ")";
  return out.str();
}

// ---------------------------------------------------------------------------
// The operator of each kind.

TEST(ProblemKind, EachKindHasItsOperator) {
  const std::pair<ProblemKind, Operator> table[] = {
      {ProblemKind::SameDenAdd, Operator::Plus},     {ProblemKind::SameDenSub, Operator::Minus},
      {ProblemKind::DiffDenAdd, Operator::Plus},     {ProblemKind::DiffDenSub, Operator::Minus},
      {ProblemKind::Multiply, Operator::Times},      {ProblemKind::Divide, Operator::DividedBy},
      {ProblemKind::Reduce, Operator::None},
  };
  for (const auto& [kind, op] : table) {
    EXPECT_EQ(operatorOf(kind), op);
    Random random(1);
    EXPECT_EQ(generateProblem({kind, 0, 0}, random).op, op);
  }
}

// ---------------------------------------------------------------------------
// Properties of many generated problems, for every kind, option and level.

struct Range {
  std::int32_t lo;
  std::int32_t hi;  // inclusive
};

// The values each of the six fields must take, all of them and no others.
std::array<std::set<std::int32_t>, 6> ExpectedValues(const ProblemOptions& o) {
  const auto range = [](Range r) {
    std::set<std::int32_t> values;
    for (std::int32_t v = r.lo; v <= r.hi; ++v) values.insert(v);
    return values;
  };
  const Range wholes = o.withWhole != 0 ? Range{0, 9} : Range{0, 0};
  const bool hard = o.level != 0;
  std::array<Range, 6> r{};  // Whole1, Den1, Num1, Whole2, Den2, Num2
  switch (o.kind) {
    case ProblemKind::SameDenAdd:
    case ProblemKind::SameDenSub: {
      const std::int32_t m = hard ? 98 : 8;
      r = {wholes, {2, m + 1}, {1, m + 1}, wholes, {2, m + 1}, {1, m + 1}};
      break;
    }
    case ProblemKind::DiffDenAdd:
      r = {wholes, {2, 9}, {1, 9}, wholes, {2, 10}, {1, 8}};
      break;
    case ProblemKind::DiffDenSub:
      r = {wholes, {2, 9}, {1, 9}, wholes, {2, 9}, {1, 9}};
      break;
    case ProblemKind::Multiply: {
      const std::int32_t m = hard ? 18 : 8;
      const std::int32_t top = o.withWhole != 0 ? m + 1 : m;
      r = {wholes, {2, m + 1}, {1, top}, wholes, {2, m + 1}, {1, top}};
      break;
    }
    case ProblemKind::Divide: {
      const std::int32_t m = hard ? 19 : 8;
      r = {wholes, {2, m + 1}, {1, m + 1}, wholes, {2, m + 1}, {1, m + 1}};
      break;
    }
    case ProblemKind::Reduce: {
      std::set<std::int32_t> multiples;
      for (std::int32_t f = 1; f <= 9; ++f) {
        for (std::int32_t k = 1; k <= 9; ++k) multiples.insert(k * f);
      }
      return {range(wholes), multiples, multiples, {0}, {0}, {0}};
    }
  }
  return {range(r[0]), range(r[1]), range(r[2]), range(r[3]), range(r[4]), range(r[5])};
}

// The exact value of a problem by rational arithmetic; Reduce has only its
// first operand.
reference::Rational exactValue(ProblemKind kind, const Problem& p) {
  const reference::Rational a = reference::mixedValue(p.whole1, p.den1, p.num1);
  if (kind == ProblemKind::Reduce) return a;
  const reference::Rational b = reference::mixedValue(p.whole2, p.den2, p.num2);
  switch (kind) {
    case ProblemKind::SameDenAdd:
    case ProblemKind::DiffDenAdd: return a + b;
    case ProblemKind::SameDenSub:
    case ProblemKind::DiffDenSub: return a - b;
    case ProblemKind::Multiply: return a * b;
    case ProblemKind::Divide: return a / b;
    case ProblemKind::Reduce: break;
  }
  return a;
}

// What is wrong with one generated problem, or nothing.
std::string violation(const ProblemOptions& o, const GeneratedProblem& r) {
  const Problem& p = r.problem;
  const bool reduce = o.kind == ProblemKind::Reduce;
  if (r.op != operatorOf(o.kind)) return "wrong operator";
  if (!reduce && (p.num1 % p.den1 == 0 || p.num2 % p.den2 == 0)) {
    return "a numerator is a multiple of its denominator";
  }
  if (o.kind == ProblemKind::SameDenAdd || o.kind == ProblemKind::SameDenSub) {
    if (p.den1 != p.den2) return "the denominators differ";
  }
  if (reduce) {
    bool common = false;
    for (std::int32_t f = 1; f <= 9 && !common; ++f) {
      common = p.den1 % f == 0 && p.num1 % f == 0 && p.den1 / f <= 9 && p.num1 / f <= 9;
    }
    if (!common) return "no common factor F with both multipliers in 1 … 9";
    if (o.level == 0 && p.num1 > p.den1) return "an easy Reduce problem is improper";
  }
  const reference::Rational value = exactValue(o.kind, p);
  if (value.num < 0) return "a negative result";
  if (!reference::isNormalForm(r.answer)) return "the answer is not in normal form";
  if (r.answer != reference::normalForm(value)) {
    return "the answer is not the exact value, expected " +
           describe(reference::normalForm(value));
  }
  return {};
}

// Worked problems: when the generator poses one of them, the answer must be
// as given here; and each must come up at least once in the run of its kind,
// option and level.
struct Example {
  ProblemOptions options;
  Problem problem;
  Answer answer;
};

const Example kExamples[] = {
    {{ProblemKind::SameDenAdd, 0, 0}, {0, 5, 3, 0, 5, 4}, {1, 5, 2}},
    {{ProblemKind::SameDenSub, 0, 0}, {0, 5, 3, 0, 5, 3}, {0, 0, 0}},
    {{ProblemKind::DiffDenAdd, 0, 0}, {0, 4, 3, 0, 6, 5}, {1, 12, 7}},
    {{ProblemKind::DiffDenSub, 0, 1}, {0, 4, 3, 0, 6, 1}, {0, 12, 7}},
    {{ProblemKind::Multiply, 0, 0}, {0, 3, 2, 0, 4, 3}, {0, 2, 1}},
    {{ProblemKind::Divide, 0, 0}, {0, 4, 3, 0, 2, 3}, {0, 2, 1}},
    {{ProblemKind::Reduce, 0, 0}, {0, 4, 4, 0, 0, 0}, {1, 0, 0}},
    {{ProblemKind::Reduce, 0, 0}, {0, 1, 1, 0, 0, 0}, {1, 0, 0}},
    {{ProblemKind::Reduce, 0, 0}, {0, 7, 3, 0, 0, 0}, {0, 7, 3}},
    {{ProblemKind::Reduce, 0, 1}, {0, 8, 12, 0, 0, 0}, {1, 2, 1}},
    {{ProblemKind::Reduce, 0, 1}, {0, 6, 12, 0, 0, 0}, {2, 0, 0}},
    {{ProblemKind::Reduce, 1, 0}, {2, 4, 4, 0, 0, 0}, {3, 0, 0}},
};

bool sameOptions(const ProblemOptions& a, const ProblemOptions& b) {
  return a.kind == b.kind && a.withWhole == b.withWhole && a.level == b.level;
}

// Fewer generations in the sanitizer build, which runs many times slower.
#ifndef TAVIK_GENERATOR_RUNS
#define TAVIK_GENERATOR_RUNS 40000
#endif

class GeneratorProperties : public testing::TestWithParam<ProblemOptions> {};

// Tens of thousands of interactive problems, each seeded from a clock
// reading one millisecond after the last.
TEST_P(GeneratorProperties, EveryProblemKeepsItsRangesAndItsExactAnswer) {
  const ProblemOptions options = GetParam();
  const std::array<std::set<std::int32_t>, 6> expected = ExpectedValues(options);
  std::array<std::set<std::int32_t>, 6> seen;
  std::vector<const Example*> examples;
  for (const Example& e : kExamples) {
    if (sameOptions(e.options, options)) examples.push_back(&e);
  }
  std::vector<bool> exampleSeen(examples.size());

  // Seeded as the practice seeds, from one millisecond after the other.
  std::uint64_t ms = 36'000'000 + static_cast<std::uint64_t>(options.kind) * 1'000'000;
  Random random;
  for (int i = 0; i < TAVIK_GENERATOR_RUNS; ++i) {
    random.seed(++ms);
    const GeneratedProblem records = generateProblem(options, random);
    const Problem& p = records.problem;

    const std::int32_t fields[6] = {p.whole1, p.den1, p.num1, p.whole2, p.den2, p.num2};
    for (std::size_t f = 0; f < 6; ++f) {
      if (expected[f].count(fields[f]) == 0) {
        FAIL() << "field " << f << " out of range in " << describe(p);
      }
      seen[f].insert(fields[f]);
    }
    // A problem posed again from its operands alone has the same answer.
    if (problemOf(options.kind, p) != records) {
      FAIL() << "posed again differently: " << describe(p);
    }
    const std::string found = violation(options, records);
    if (!found.empty()) {
      FAIL() << found << ": " << describe(p) << " gave " << describe(records.answer);
    }
    for (std::size_t e = 0; e < examples.size(); ++e) {
      if (examples[e]->problem == p) {
        exampleSeen[e] = true;
        EXPECT_EQ(records.answer, examples[e]->answer) << describe(p);
      }
    }
  }
  // Every value of every range comes up: a bound off by one shows here.
  for (std::size_t f = 0; f < 6; ++f) {
    EXPECT_EQ(seen[f], expected[f]) << "field " << f << " (Whole1, Den1, Num1, Whole2, Den2, Num2)";
  }
  for (std::size_t e = 0; e < examples.size(); ++e) {
    EXPECT_TRUE(exampleSeen[e]) << "never posed: " << describe(examples[e]->problem);
  }
}

std::vector<ProblemOptions> allOptions() {
  std::vector<ProblemOptions> all;
  for (int kind = 0; kind < kProblemKindCount; ++kind) {
    for (int whole = 0; whole <= 1; ++whole) {
      for (int level = 0; level <= 1; ++level) {
        all.push_back({problemKindFromIndex(kind), whole, level});
      }
    }
  }
  return all;
}

std::string optionsName(const testing::TestParamInfo<ProblemOptions>& info) {
  return std::string(kKindNames[static_cast<std::size_t>(info.param.kind)]) +
         (info.param.withWhole != 0 ? "_Whole" : "_Plain") +
         (info.param.level != 0 ? "_Hard" : "_Easy");
}

INSTANTIATE_TEST_SUITE_P(AllKinds, GeneratorProperties, testing::ValuesIn(allOptions()),
                         optionsName);

// ---------------------------------------------------------------------------
// The order of the draws: a replay of the drawing rules from the same seed
// gives the same problem and leaves the engine in the same state.

Problem replayDraws(Random& random, const ProblemOptions& o) {
  Problem p;
  const auto numerator = [&random](std::int32_t den, std::int32_t n) {
    std::int32_t num = 0;
    do num = random(n) + 1;
    while (num % den == 0);
    return num;
  };
  const auto wholes = [&] {
    if (o.withWhole != 0) {
      p.whole1 = random(10);
      p.whole2 = random(10);
    }
  };
  const bool hard = o.level != 0;
  const auto firstBelowSecond = [&p] {
    return reference::Int128{p.whole1 * p.den1 + p.num1} * p.den2 <
           reference::Int128{p.whole2 * p.den2 + p.num2} * p.den1;
  };
  switch (o.kind) {
    case ProblemKind::SameDenAdd:
    case ProblemKind::SameDenSub: {
      const std::int32_t m = hard ? 98 : 8;
      do {
        p.den1 = p.den2 = random(m) + 2;
        p.num1 = numerator(p.den1, m + 1);
        p.num2 = numerator(p.den1, m + 1);
        wholes();
      } while (o.kind == ProblemKind::SameDenSub && firstBelowSecond());
      break;
    }
    case ProblemKind::DiffDenAdd:
      p.den1 = random(8) + 2;
      p.num1 = numerator(p.den1, 9);
      p.den2 = random(9) + 2;
      p.num2 = numerator(p.den2, 8);
      wholes();
      break;
    case ProblemKind::DiffDenSub:
      do {
        p.den1 = random(8) + 2;
        p.num1 = numerator(p.den1, 9);
        p.den2 = random(8) + 2;
        p.num2 = numerator(p.den2, 9);
        wholes();
      } while (firstBelowSecond());
      break;
    case ProblemKind::Multiply: {
      const std::int32_t m = hard ? 18 : 8;
      p.den1 = random(m) + 2;
      p.den2 = random(m) + 2;
      p.num1 = numerator(p.den1, m);
      p.num2 = numerator(p.den2, m);
      if (o.withWhole != 0) {
        wholes();
        p.den1 = random(m) + 2;
        p.num1 = numerator(p.den1, m + 1);
        p.den2 = random(m) + 2;
        p.num2 = numerator(p.den2, m + 1);
      }
      break;
    }
    case ProblemKind::Divide: {
      const std::int32_t m = hard ? 19 : 8;
      for (int round = 0; round < (o.withWhole != 0 ? 2 : 1); ++round) {
        if (round == 1) wholes();
        p.den1 = random(m) + 2;
        p.den2 = random(m) + 2;
        p.num1 = numerator(p.den1, m + 1);
        p.num2 = numerator(p.den2, m + 1);
      }
      break;
    }
    case ProblemKind::Reduce: {
      const std::int32_t f = random(9) + 1;
      do {
        p.den1 = (random(9) + 1) * f;
        p.num1 = (random(9) + 1) * f;
      } while (!hard && p.den1 < p.num1);
      if (o.withWhole != 0) p.whole1 = random(10);
      break;
    }
  }
  return p;
}

TEST(GenerateProblem, DrawsInTheOrderOfTheRules) {
  for (const ProblemOptions& options : allOptions()) {
    for (std::uint64_t seed = 1; seed <= 500; ++seed) {
      Random generator(seed);
      Random replay(seed);
      const GeneratedProblem records = generateProblem(options, generator);
      ASSERT_EQ(records.problem, replayDraws(replay, options))
          << kKindNames[static_cast<std::size_t>(options.kind)] << " whole "
          << options.withWhole << " level " << options.level << " seed " << seed;
      for (int i = 0; i < 4; ++i) ASSERT_EQ(generator(1 << 30), replay(1 << 30));
    }
  }
}

// ---------------------------------------------------------------------------
// Seeding.

TEST(GenerateProblem, OneSeedGivesOneProblem) {
  Random random(5);
  const ProblemOptions options{ProblemKind::SameDenAdd, 1, 1};
  random.seed(45'296'789);
  const GeneratedProblem first = generateProblem(options, random);
  // Whatever happened to the engine in between, the seed decides.
  for (int i = 0; i < 17; ++i) random(100);
  random.seed(45'296'789);
  const GeneratedProblem second = generateProblem(options, random);
  EXPECT_EQ(second, first);
}

TEST(GenerateProblem, EachMillisecondSeedsADifferentProblem) {
  Random random;
  std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>> problems;
  for (std::uint64_t ms = 86'399'800; ms < 86'400'000; ++ms) {
    random.seed(ms);
    const Problem p = generateProblem({ProblemKind::SameDenAdd, 1, 1}, random).problem;
    problems.insert({p.den1, p.num1, p.num2, p.whole1 * 10 + p.whole2});
  }
  EXPECT_GE(problems.size(), 195u);
}

TEST(GenerateProblem, ProblemsFromOneSeedFollowEachOther) {
  const ProblemOptions options{ProblemKind::Divide, 1, 1};
  Random random(424242);
  Random sameSeed(424242);
  GeneratedProblem previous = generateProblem(options, random);
  GeneratedProblem again = generateProblem(options, sameSeed);
  EXPECT_EQ(again.problem, previous.problem);
  for (int i = 0; i < 100; ++i) {
    const GeneratedProblem next = generateProblem(options, random);
    EXPECT_NE(next.problem, previous.problem) << "problem " << i;
    again = generateProblem(options, sameSeed);
    EXPECT_EQ(again.problem, next.problem) << "problem " << i;
    previous = next;
  }
}

TEST(GenerateProblem, AReduceProblemHasNoSecondOperand) {
  Random random(9);
  const GeneratedProblem records = generateProblem({ProblemKind::Reduce, 0, 0}, random);
  EXPECT_EQ(records.problem.whole1, 0);
  EXPECT_EQ(records.problem.whole2, 0);
  EXPECT_EQ(records.problem.den2, 0);
  EXPECT_EQ(records.problem.num2, 0);
  EXPECT_EQ(records.op, Operator::None);
}

}  // namespace
}  // namespace tavik
