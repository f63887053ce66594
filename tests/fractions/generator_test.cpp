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
  *out << kKindNames[static_cast<std::size_t>(o.Kind)] << " whole " << o.WithWhole << " level "
       << o.Level;
}

namespace {

// A clock that stands still at a reading set by the test and counts how
// often it is read.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(std::int64_t ms) : ms_(ms) {}
  std::int64_t MillisecondsSinceMidnightUtc() const override {
    ++reads_;
    return ms_;
  }
  void Set(std::int64_t ms) { ms_ = ms; }
  int reads() const { return reads_; }

 private:
  std::int64_t ms_;
  mutable int reads_ = 0;
};

std::string Describe(const Problem& p) {
  std::ostringstream out;
  out << "(" << p.Whole1 << ", " << p.Den1 << ", " << p.Num1 << ") and (" << p.Whole2 << ", "
      << p.Den2 << ", " << p.Num2 << ")";
  return out.str();
}

std::string Describe(const Answer& a) {
  std::ostringstream out;
  out << "(" << a.Whole << ", " << a.Den << ", " << a.Num << ")";
  return out.str();
}

// ---------------------------------------------------------------------------
// The texts of the kinds.

struct KindTexts {
  ProblemKind kind;
  std::string_view radioItem;
  std::string_view operatorSign;
};

const KindTexts kKindTexts[] = {
    {ProblemKind::SameDenAdd, "\u540C\u5206\u6BCD\u305F\u3057\u7B97", "\uFF0B"},  // 同分母たし算 ＋
    {ProblemKind::SameDenSub, "\u540C\u5206\u6BCD\u3072\u304D\u7B97", "\uFF0D"},  // 同分母ひき算 －
    {ProblemKind::DiffDenAdd, "\u7570\u5206\u6BCD\u305F\u3057\u7B97", "\uFF0B"},  // 異分母たし算 ＋
    {ProblemKind::DiffDenSub, "\u7570\u5206\u6BCD\u3072\u304D\u7B97", "\uFF0D"},  // 異分母ひき算 －
    {ProblemKind::Multiply, "\u304B\u3051\u7B97", "\u00D7"},  // かけ算 ×
    {ProblemKind::Divide, "\u308F\u308A\u7B97", "\u00F7"},  // わり算 ÷
    {ProblemKind::Reduce, "\u7D04\u5206", ""},  // 約分 
};

TEST(ProblemKind, RadioItemsAndOperatorSigns) {
  for (const KindTexts& t : kKindTexts) {
    EXPECT_EQ(RadioItemOf(t.kind), t.radioItem);
    EXPECT_EQ(OperatorSignOf(t.kind), t.operatorSign);
    FractionRecords records;
    Random random(1);
    GenerateProblem(records, {t.kind, 0, 0}, true, random, FixedClock(0));
    EXPECT_EQ(records.operatorSign, t.operatorSign);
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
  const Range wholes = o.WithWhole != 0 ? Range{0, 9} : Range{0, 0};
  const bool hard = o.Level != 0;
  std::array<Range, 6> r{};  // Whole1, Den1, Num1, Whole2, Den2, Num2
  switch (o.Kind) {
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
      const std::int32_t top = o.WithWhole != 0 ? m + 1 : m;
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
reference::Rational ExactValue(ProblemKind kind, const Problem& p) {
  const reference::Rational a = reference::Mixed(p.Whole1, p.Den1, p.Num1);
  if (kind == ProblemKind::Reduce) return a;
  const reference::Rational b = reference::Mixed(p.Whole2, p.Den2, p.Num2);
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
std::string Violation(const ProblemOptions& o, const FractionRecords& r) {
  const Problem& p = r.problem;
  const bool reduce = o.Kind == ProblemKind::Reduce;
  if (r.entry != Entry{}) return "the entry was not cleared";
  if (r.operatorSign != OperatorSignOf(o.Kind)) return "wrong operator sign";
  if (!reduce && (p.Num1 % p.Den1 == 0 || p.Num2 % p.Den2 == 0)) {
    return "a numerator is a multiple of its denominator";
  }
  if (o.Kind == ProblemKind::SameDenAdd || o.Kind == ProblemKind::SameDenSub) {
    if (p.Den1 != p.Den2) return "the denominators differ";
  }
  if (reduce) {
    bool common = false;
    for (std::int32_t f = 1; f <= 9 && !common; ++f) {
      common = p.Den1 % f == 0 && p.Num1 % f == 0 && p.Den1 / f <= 9 && p.Num1 / f <= 9;
    }
    if (!common) return "no common factor F with both multipliers in 1 … 9";
    if (o.Level == 0 && p.Num1 > p.Den1) return "an easy Reduce problem is improper";
  }
  const reference::Rational value = ExactValue(o.Kind, p);
  if (value.num < 0) return "a negative result";
  if (!reference::IsNormalForm(r.answer)) return "the answer is not in normal form";
  if (r.answer != reference::NormalForm(value)) {
    return "the answer is not the exact value, expected " +
           Describe(reference::NormalForm(value));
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

bool SameOptions(const ProblemOptions& a, const ProblemOptions& b) {
  return a.Kind == b.Kind && a.WithWhole == b.WithWhole && a.Level == b.Level;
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
    if (SameOptions(e.options, options)) examples.push_back(&e);
  }
  std::vector<bool> exampleSeen(examples.size());

  FixedClock clock(36'000'000 + static_cast<std::int64_t>(options.Kind) * 1'000'000);
  Random random;
  FractionRecords records;
  for (int i = 0; i < TAVIK_GENERATOR_RUNS; ++i) {
    clock.Set(clock.MillisecondsSinceMidnightUtc() + 1);
    records.entry = {7, -8, 9};
    GenerateProblem(records, options, false, random, clock);
    const Problem& p = records.problem;

    const std::int32_t fields[6] = {p.Whole1, p.Den1, p.Num1, p.Whole2, p.Den2, p.Num2};
    for (std::size_t f = 0; f < 6; ++f) {
      if (expected[f].count(fields[f]) == 0) {
        FAIL() << "field " << f << " out of range in " << Describe(p);
      }
      seen[f].insert(fields[f]);
    }
    const std::string violation = Violation(options, records);
    if (!violation.empty()) {
      FAIL() << violation << ": " << Describe(p) << " gave " << Describe(records.answer);
    }
    for (std::size_t e = 0; e < examples.size(); ++e) {
      if (examples[e]->problem == p) {
        exampleSeen[e] = true;
        EXPECT_EQ(records.answer, examples[e]->answer) << Describe(p);
      }
    }
  }
  // Every value of every range comes up: a bound off by one shows here.
  for (std::size_t f = 0; f < 6; ++f) {
    EXPECT_EQ(seen[f], expected[f]) << "field " << f << " (Whole1, Den1, Num1, Whole2, Den2, Num2)";
  }
  for (std::size_t e = 0; e < examples.size(); ++e) {
    EXPECT_TRUE(exampleSeen[e]) << "never posed: " << Describe(examples[e]->problem);
  }
}

std::vector<ProblemOptions> AllOptions() {
  std::vector<ProblemOptions> all;
  for (int kind = 0; kind < kProblemKindCount; ++kind) {
    for (int whole = 0; whole <= 1; ++whole) {
      for (int level = 0; level <= 1; ++level) {
        all.push_back({ProblemKindFromIndex(kind), whole, level});
      }
    }
  }
  return all;
}

std::string OptionsName(const testing::TestParamInfo<ProblemOptions>& info) {
  return std::string(kKindNames[static_cast<std::size_t>(info.param.Kind)]) +
         (info.param.WithWhole != 0 ? "_Whole" : "_Plain") +
         (info.param.Level != 0 ? "_Hard" : "_Easy");
}

INSTANTIATE_TEST_SUITE_P(AllKinds, GeneratorProperties, testing::ValuesIn(AllOptions()),
                         OptionsName);

// ---------------------------------------------------------------------------
// The order of the draws: a replay of the documented draws from the same seed
// gives the same problem and leaves the engine in the same state.

Problem ReplayDraws(Random& random, const ProblemOptions& o) {
  Problem p;
  const auto numerator = [&random](std::int32_t den, std::int32_t n) {
    std::int32_t num = 0;
    do num = random(n) + 1;
    while (num % den == 0);
    return num;
  };
  const auto wholes = [&] {
    if (o.WithWhole != 0) {
      p.Whole1 = random(10);
      p.Whole2 = random(10);
    }
  };
  const bool hard = o.Level != 0;
  const auto firstBelowSecond = [&p] {
    return reference::Int128{p.Whole1 * p.Den1 + p.Num1} * p.Den2 <
           reference::Int128{p.Whole2 * p.Den2 + p.Num2} * p.Den1;
  };
  switch (o.Kind) {
    case ProblemKind::SameDenAdd:
    case ProblemKind::SameDenSub: {
      const std::int32_t m = hard ? 98 : 8;
      do {
        p.Den1 = p.Den2 = random(m) + 2;
        p.Num1 = numerator(p.Den1, m + 1);
        p.Num2 = numerator(p.Den1, m + 1);
        wholes();
      } while (o.Kind == ProblemKind::SameDenSub && firstBelowSecond());
      break;
    }
    case ProblemKind::DiffDenAdd:
      p.Den1 = random(8) + 2;
      p.Num1 = numerator(p.Den1, 9);
      p.Den2 = random(9) + 2;
      p.Num2 = numerator(p.Den2, 8);
      wholes();
      break;
    case ProblemKind::DiffDenSub:
      do {
        p.Den1 = random(8) + 2;
        p.Num1 = numerator(p.Den1, 9);
        p.Den2 = random(8) + 2;
        p.Num2 = numerator(p.Den2, 9);
        wholes();
      } while (firstBelowSecond());
      break;
    case ProblemKind::Multiply: {
      const std::int32_t m = hard ? 18 : 8;
      p.Den1 = random(m) + 2;
      p.Den2 = random(m) + 2;
      p.Num1 = numerator(p.Den1, m);
      p.Num2 = numerator(p.Den2, m);
      if (o.WithWhole != 0) {
        wholes();
        p.Den1 = random(m) + 2;
        p.Num1 = numerator(p.Den1, m + 1);
        p.Den2 = random(m) + 2;
        p.Num2 = numerator(p.Den2, m + 1);
      }
      break;
    }
    case ProblemKind::Divide: {
      const std::int32_t m = hard ? 19 : 8;
      for (int round = 0; round < (o.WithWhole != 0 ? 2 : 1); ++round) {
        if (round == 1) wholes();
        p.Den1 = random(m) + 2;
        p.Den2 = random(m) + 2;
        p.Num1 = numerator(p.Den1, m + 1);
        p.Num2 = numerator(p.Den2, m + 1);
      }
      break;
    }
    case ProblemKind::Reduce: {
      const std::int32_t f = random(9) + 1;
      do {
        p.Den1 = (random(9) + 1) * f;
        p.Num1 = (random(9) + 1) * f;
      } while (!hard && p.Den1 < p.Num1);
      if (o.WithWhole != 0) p.Whole1 = random(10);
      break;
    }
  }
  return p;
}

TEST(GenerateProblem, DrawsInTheDocumentedOrder) {
  const FixedClock clock(0);
  for (const ProblemOptions& options : AllOptions()) {
    for (std::uint64_t seed = 1; seed <= 500; ++seed) {
      Random generator(seed);
      Random replay(seed);
      FractionRecords records;
      GenerateProblem(records, options, true, generator, clock);
      ASSERT_EQ(records.problem, ReplayDraws(replay, options))
          << kKindNames[static_cast<std::size_t>(options.Kind)] << " whole "
          << options.WithWhole << " level " << options.Level << " seed " << seed;
      for (int i = 0; i < 4; ++i) ASSERT_EQ(generator(1 << 30), replay(1 << 30));
    }
  }
  EXPECT_EQ(clock.reads(), 0);
}

// ---------------------------------------------------------------------------
// Seeding.

TEST(GenerateProblem, InteractiveProblemsAtOneClockReadingAreEqual) {
  FixedClock clock(45'296'789);
  Random random(5);
  const ProblemOptions options{ProblemKind::SameDenAdd, 1, 1};
  FractionRecords first;
  GenerateProblem(first, options, false, random, clock);
  // Whatever happened to the engine in between, the clock decides.
  for (int i = 0; i < 17; ++i) random(100);
  FractionRecords between;
  GenerateProblem(between, options, true, random, clock);
  FractionRecords second;
  GenerateProblem(second, options, false, random, clock);
  EXPECT_EQ(second.problem, first.problem);
  EXPECT_EQ(second.answer, first.answer);
  EXPECT_EQ(clock.reads(), 2);  // once per interactive problem, never when printing
}

TEST(GenerateProblem, EachMillisecondSeedsADifferentProblem) {
  FixedClock clock(0);
  Random random;
  std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>> problems;
  for (std::int64_t ms = 86'399'800; ms < 86'400'000; ++ms) {
    clock.Set(ms);
    FractionRecords records;
    GenerateProblem(records, {ProblemKind::SameDenAdd, 1, 1}, false, random, clock);
    const Problem& p = records.problem;
    problems.insert({p.Den1, p.Num1, p.Num2, p.Whole1 * 10 + p.Whole2});
  }
  EXPECT_GE(problems.size(), 195u);
}

TEST(GenerateProblem, PrintingGeneratesFromOneSeed) {
  const ProblemOptions options{ProblemKind::Divide, 1, 1};
  FixedClock clock(1000);
  FixedClock otherClock(2000);
  Random random(424242);
  Random sameSeed(424242);
  FractionRecords previous;
  GenerateProblem(previous, options, true, random, clock);
  FractionRecords again;
  GenerateProblem(again, options, true, sameSeed, otherClock);
  EXPECT_EQ(again.problem, previous.problem);
  for (int i = 0; i < 100; ++i) {
    FractionRecords next;
    GenerateProblem(next, options, true, random, clock);
    EXPECT_NE(next.problem, previous.problem) << "problem " << i;
    GenerateProblem(again, options, true, sameSeed, otherClock);
    EXPECT_EQ(again.problem, next.problem) << "problem " << i;
    previous = next;
  }
  EXPECT_EQ(clock.reads() + otherClock.reads(), 0);
}

TEST(GenerateProblem, StartsFromZeroedRecords) {
  FractionRecords records;
  records.problem = {1, 2, 3, 4, 5, 6};
  records.answer = {7, 8, 9};
  records.entry = {10, 11, 12};
  Random random(9);
  GenerateProblem(records, {ProblemKind::Reduce, 0, 0}, true, random, FixedClock(0));
  EXPECT_EQ(records.problem.Whole1, 0);
  EXPECT_EQ(records.problem.Whole2, 0);
  EXPECT_EQ(records.problem.Den2, 0);
  EXPECT_EQ(records.problem.Num2, 0);
  EXPECT_EQ(records.entry, Entry{});
  EXPECT_EQ(records.operatorSign, "");
}

}  // namespace
}  // namespace tavik
