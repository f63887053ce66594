// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the learning record (Google Benchmark); run.sh in bench/startup
// covers the start of the program.
//
//   <build>/bench/record/tavik_record_bench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one command line)
//
// RecordJudgedAnswer: one judged answer through the recorder, committed to a
// file in a temporary folder (budget: median 1 ms). OpenRecordWindow: the
// record window made, read and shown on a history of 10,000 runs and
// 1,000,000 answers written by tavik_record_seed (budget: 300 ms); set
// TAVIK_RECORD_HISTORY to that file, or it is made first (some seconds).
// ChooseWeakRun: the にがて model read from the record's derived tables and a
// run of 10 chosen, on the same history (budget: 50 ms).
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <QDateTime>

#include "adaptive/run_plan.h"
#include "record/practice_recorder.h"
#include "record_view/record_window.h"

namespace {

void RecordJudgedAnswer(benchmark::State& state) {
  QTemporaryDir dir;
  tavik::PracticeRecorder recorder(dir.filePath(QStringLiteral("records.sqlite")),
                                   [](const QString& message) {
                                     qFatal("record fault: %s", qPrintable(message));
                                   });
  recorder.runStarted({tavik::ProblemKind::DiffDenAdd, 1, 1}, 100, tavik::RunMode::Normal);
  tavik::JudgedAnswer judged;
  judged.problem = {1, 3, 2, 0, 4, 1};
  judged.answer = {1, 12, 11};
  judged.typed = {"1", "12", "11"};
  judged.outcome = tavik::Outcome::Correct;
  judged.firstTry = true;
  int no = 0;
  for (auto _ : state) {
    judged.problemNo = ++no;
    recorder.answerJudged(judged);
  }
  if (recorder.pendingCount() != 0) state.SkipWithError("answers left unwritten");
}
BENCHMARK(RecordJudgedAnswer)->Unit(benchmark::kMicrosecond);

QString history() {
  const QByteArray given = qgetenv("TAVIK_RECORD_HISTORY");
  if (!given.isEmpty()) return QString::fromLocal8Bit(given);
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("records.sqlite"));
  if (!QFileInfo::exists(path)) {
    const QString seed = QCoreApplication::applicationDirPath() + QStringLiteral("/tavik_record_seed");
    QProcess::execute(seed, {path, QStringLiteral("10000"), QStringLiteral("100"),
                             QStringLiteral("365")});
  }
  return path;
}

void OpenRecordWindow(benchmark::State& state) {
  const QString path = history();
  for (auto _ : state) {
    tavik::RecordWindow window(path, [](const QString& message) {
      qFatal("record window: %s", qPrintable(message));
    });
    window.reload();
    window.show();
    QApplication::processEvents();  // laid out and painted once
    state.PauseTiming();
    window.close();
    state.ResumeTiming();
  }
}
BENCHMARK(OpenRecordWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void ChooseWeakRun(benchmark::State& state) {
  tavik::RecordStore store;
  if (!store.open(history())) {
    state.SkipWithError("cannot open the history");
    return;
  }
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  std::uint64_t seed = 1;
  for (auto _ : state) {
    const std::optional<tavik::adaptive::Model> model = store.adaptiveModel();
    if (!model) {
      state.SkipWithError("cannot read the model");
      return;
    }
    const tavik::adaptive::RunPlan plan = tavik::adaptive::chooseRun(*model, now, ++seed, 10);
    benchmark::DoNotOptimize(plan.problems.data());
  }
}
BENCHMARK(ChooseWeakRun)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
