// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the fraction core: one problem generation per kind, option and
// level (the interactive path reads the clock and re-seeds, the printing path
// does not), and one answer check on ordinary and on the hardest entries.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdint>

#include "fractions/generator.h"
#include "fractions/judge.h"
#include "fractions/random.h"

namespace tavik {
namespace {

void generateArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"kind", "whole", "level"});
  for (int kind = 0; kind < kProblemKindCount; ++kind) {
    for (int whole = 0; whole <= 1; ++whole) {
      for (int level = 0; level <= 1; ++level) b->Args({kind, whole, level});
    }
  }
}

ProblemOptions optionsOf(const benchmark::State& state) {
  return {problemKindFromIndex(static_cast<int>(state.range(0))),
          static_cast<int>(state.range(1)), static_cast<int>(state.range(2))};
}

// What the practice controller does for every problem: the clock read, the
// re-seed and the generation.
void BM_GenerateInteractive(benchmark::State& state) {
  const ProblemOptions options = optionsOf(state);
  const SystemClock clock;
  Random random;
  for (auto _ : state) {
    random.seed(static_cast<std::uint64_t>(clock.millisecondsSinceMidnightUtc()));
    benchmark::DoNotOptimize(generateProblem(options, random));
  }
}
BENCHMARK(BM_GenerateInteractive)->Apply(generateArgs);

// A print run: seeded once, no clock read per problem.
void BM_GeneratePrinting(benchmark::State& state) {
  const ProblemOptions options = optionsOf(state);
  Random random(20240401);
  for (auto _ : state) benchmark::DoNotOptimize(generateProblem(options, random));
}
BENCHMARK(BM_GeneratePrinting)->Apply(generateArgs);

struct JudgeCase {
  const char* name;
  Entry entry;
  Answer answer;
};

// Fibonacci neighbours are the slowest pairs for Euclid's algorithm.
constexpr std::int32_t kFib46 = 1836311903;
constexpr std::int32_t kFib45 = 1134903170;

const JudgeCase kJudgeCases[] = {
    // Ordinary entries.
    {"correct", {1, 2, 1}, {1, 2, 1}},
    {"simplify_improper", {0, 4, 6}, {1, 2, 1}},
    {"simplify_whole", {0, 3, 6}, {2, 0, 0}},
    {"wrong", {0, 4, 2}, {1, 2, 1}},
    {"negative_pair", {0, -4, -2}, {0, 2, 1}},
    // The hardest entries.
    {"coprime_giants", {0, kFib46, kFib45}, {0, 2, 1}},
    {"negative_coprime_giants", {0, -kFib46, -kFib45}, {0, 2, 1}},
    {"mixed_sign_giants", {0, kFib46, -kFib45}, {0, 2, 1}},
    {"int_min_over_minus_one", {INT_MIN, -1, INT_MIN}, {0, 2, 1}},
    {"int_min_den", {INT_MAX, INT_MIN, INT_MAX}, {0, 2, 1}},
    {"int_min_num", {0, INT_MAX, INT_MIN}, {0, 2, 1}},
    {"huge_whole_carry", {INT_MAX, 1, INT_MAX}, {2, 0, 0}},
    {"huge_scaled", {0, 2 * 1073741823, 1073741823}, {0, 2, 1}},
    {"unit_num_giant_den", {0, INT_MAX, 1}, {0, 2, 1}},
    {"pell_giants", {0, 1311738121, 543339720}, {0, 2, 1}},
    {"large_answer", {0, kFib46, kFib45}, {0, 4000, 3999}},
    // An answer out of normal form (the generator never makes one) takes the
    // step-by-step path with its Euclid on the entry.
    {"unusual_answer_giants", {0, -kFib46, kFib45}, {0, -2, 1}},
};

void BM_JudgeAnswer(benchmark::State& state) {
  const JudgeCase& c = kJudgeCases[state.range(0)];
  state.SetLabel(c.name);
  Entry entry = c.entry;
  Answer answer = c.answer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(entry);
    benchmark::DoNotOptimize(answer);
    benchmark::DoNotOptimize(judgeAnswer(entry, answer));
  }
}
BENCHMARK(BM_JudgeAnswer)->DenseRange(0, std::size(kJudgeCases) - 1);

}  // namespace
}  // namespace tavik

BENCHMARK_MAIN();
