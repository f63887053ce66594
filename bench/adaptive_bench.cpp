// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the にがて model on a made-up record of 10^6 answers: turning
// rows into observations, the whole fold, one more answer folded in,
// choosing a run and the calendar.
//
//   cmake --build <dir> --target tavik_adaptive_bench
//   <dir>/bench/tavik_adaptive_bench --benchmark_repetitions=5
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "adaptive/adaptive.h"
#include "fractions/random.h"

namespace tavik::adaptive {
namespace {

constexpr std::size_t kAnswers = 1'000'000;
constexpr std::int64_t kStart = 1'735'689'600'000;  // 2025-01-01 UTC

// Two years of practice: runs of 20 problems, each skill with a first-try
// rate of its own, a third of misses tried again and some answers revealed.
// Problems come from the generator, so the same operands meet again now and
// then, as they do in real runs.
const std::vector<AnsweredRow>& history() {
  static const std::vector<AnsweredRow> rows = [] {
    std::vector<AnsweredRow> out;
    out.reserve(kAnswers);
    Random random(19);
    std::int64_t at = kStart;
    std::int64_t run = 0;
    while (out.size() < kAnswers) {
      ++run;
      const Skill skill = skillAt(random(kSkillCount));
      const int rate = 50 + skillIndex(skill) * 45 / kSkillCount;  // percent
      for (int no = 1; no <= 20 && out.size() < kAnswers; ++no) {
        const Problem problem = generateProblem(optionsOf(skill), random).problem;
        at += 20'000 + random(40'000);
        if (random(100) < rate) {
          out.push_back({run, no, skill, problem, AnswerOutcome::Correct, false, at});
          continue;
        }
        out.push_back({run, no, skill, problem, AnswerOutcome::Wrong, false, at});
        if (out.size() < kAnswers && random(3) == 0) {
          at += 15'000;
          out.push_back({run, no, skill, problem, AnswerOutcome::Revealed, true, at});
        }
      }
      at += 40 * 60'000 + random(20 * 3'600'000);  // the next run, later that day or the next
    }
    return out;
  }();
  return rows;
}

const std::vector<Observation>& observations() {
  static const std::vector<Observation> all = observationsOf(history());
  return all;
}

const Model& model() {
  static const Model m = modelOf(observations());
  return m;
}

std::int64_t now() { return history().back().at + 60'000; }

void BM_ObservationsOf(benchmark::State& state) {
  history();  // made before the clock starts
  for (auto _ : state) benchmark::DoNotOptimize(observationsOf(history()));
  state.counters["rows"] = static_cast<double>(history().size());
}
BENCHMARK(BM_ObservationsOf)->Unit(benchmark::kMillisecond);

void BM_ModelOf(benchmark::State& state) {
  observations();
  for (auto _ : state) benchmark::DoNotOptimize(modelOf(observations()));
  state.counters["observations"] = static_cast<double>(observations().size());
  state.counters["reviews"] = static_cast<double>(model().reviews().size());
}
BENCHMARK(BM_ModelOf)->Unit(benchmark::kMillisecond);

// What recording one answer adds: the observation check and one fold step.
void BM_ApplyOne(benchmark::State& state) {
  Model m = model();
  ObservationTracker tracker;
  AnsweredRow row = history().back();
  for (auto _ : state) {
    ++row.problemNo;
    row.at += 30'000;
    if (auto observation = tracker.next(row)) m.apply(*observation);
  }
}
BENCHMARK(BM_ApplyOne)->Unit(benchmark::kMicrosecond);

void BM_ChooseRun(benchmark::State& state) {
  const Model& m = model();
  const std::int64_t at = now();
  std::uint64_t seed = 0;
  for (auto _ : state) benchmark::DoNotOptimize(chooseRun(m, at, ++seed, 10));
  state.counters["due"] = static_cast<double>(
      std::count_if(m.reviews().begin(), m.reviews().end(),
                    [](const ReviewItem& item) { return isDue(item, now()); }));
}
BENCHMARK(BM_ChooseRun)->Unit(benchmark::kMillisecond);

void BM_DueCounts(benchmark::State& state) {
  model();
  for (auto _ : state) benchmark::DoNotOptimize(dueCounts(model(), now()));
}
BENCHMARK(BM_DueCounts)->Unit(benchmark::kMillisecond);

void BM_CalendarOf(benchmark::State& state) {
  observations();
  for (auto _ : state) benchmark::DoNotOptimize(calendarOf(observations(), now(), 9 * 3600));
}
BENCHMARK(BM_CalendarOf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavik::adaptive
BENCHMARK_MAIN();
