// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the explanation of a wrong answer: the diagnosis and the worked
// solution together, as the practice needs them after one wrong answer, on
// generated problems of every kind, option and level.
#include <benchmark/benchmark.h>

#include <vector>

#include "explain/explain.h"
#include "fractions/generator.h"
#include "fractions/random.h"

namespace tavik {
namespace {

struct Wrong {
  ProblemKind kind;
  Problem problem;
  Entry typed;
};

// Problems with an answer a mistaken procedure gives (numerators and
// denominators taken across, or the reciprocal of the right answer, so that
// most of them match a pattern) and some no pattern explains.
std::vector<Wrong> wrongAnswers(const ProblemOptions& options) {
  Random random(4242 + static_cast<std::uint64_t>(options.kind));
  std::vector<Wrong> all;
  for (int i = 0; i < 64; ++i) {
    const GeneratedProblem g = generateProblem(options, random);
    const Problem& p = g.problem;
    Entry typed;
    switch (i % 3) {
      case 0: typed = {p.whole1 + p.whole2, p.den1 + p.den2, p.num1 + p.num2}; break;
      case 1: typed = {0, g.answer.num + g.answer.whole * g.answer.den, g.answer.den}; break;
      default: typed = {g.answer.whole + 3, g.answer.den + 5, g.answer.num + 1}; break;
    }
    all.push_back({options.kind, p, typed});
  }
  return all;
}

void BM_DiagnoseAndSolve(benchmark::State& state) {
  const ProblemOptions options{problemKindFromIndex(static_cast<int>(state.range(0))),
                               static_cast<int>(state.range(1)), static_cast<int>(state.range(2))};
  const std::vector<Wrong> cases = wrongAnswers(options);
  std::size_t i = 0;
  for (auto _ : state) {
    const Wrong& w = cases[i++ % cases.size()];
    benchmark::DoNotOptimize(explain::diagnose(w.kind, w.problem, w.typed));
    benchmark::DoNotOptimize(explain::workedSolution(w.kind, w.problem));
  }
}
BENCHMARK(BM_DiagnoseAndSolve)->ArgNames({"kind", "whole", "level"})->Apply([](auto* b) {
  for (int kind = 0; kind < kProblemKindCount; ++kind) {
    for (int whole = 0; whole <= 1; ++whole) {
      for (int level = 0; level <= 1; ++level) b->Args({kind, whole, level});
    }
  }
});

// One fixed wrong answer with many matching procedures: 4 1/4 − 2 3/4 → 2 2/4.
void BM_DiagnoseAndSolveBorrow(benchmark::State& state) {
  const Problem p{4, 4, 1, 2, 4, 3};
  const Entry typed{2, 4, 2};
  for (auto _ : state) {
    benchmark::DoNotOptimize(explain::diagnose(ProblemKind::SameDenSub, p, typed));
    benchmark::DoNotOptimize(explain::workedSolution(ProblemKind::SameDenSub, p));
  }
}
BENCHMARK(BM_DiagnoseAndSolveBorrow);

}  // namespace
}  // namespace tavik

BENCHMARK_MAIN();
