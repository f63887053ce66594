// SPDX-License-Identifier: GPL-3.0-or-later
// The class report's timings on a folder of handed-in records (made by
// tests/classroom/class_fixture_maker with the real recorder): reading the
// files, the fold, and the window up on the screen, each the median of
// several runs, in milliseconds. The PDF and the CSVs are timed through the
// program itself (class_bench.sh).
//   tavik_class_bench DIR [RUNS]
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "classroom/class_input.h"
#include "classroom/class_report.h"
#include "classroom/class_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: tavik_class_bench DIR [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, QString::fromLatin1(argv[2]).toInt()) : 5;
  std::vector<double> reading, folding, window, total;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer timer;
    timer.start();
    std::vector<tavik::classroom::FileFault> faults;
    const QStringList files = tavik::classroom::expandClassPaths({QString::fromLocal8Bit(argv[1])}, faults);
    const tavik::classroom::ClassInput input = tavik::classroom::readClass(files);
    const double read = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    tavik::classroom::ReportOptions options;
    options.now = QDateTime::currentMSecsSinceEpoch();
    options.utcOffsetSeconds = QDateTime::currentDateTime().offsetFromUtc();
    const tavik::classroom::ClassReport report = tavik::classroom::buildReport(input, options);
    const double fold = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    {
      tavik::classroom::ClassWindow shown(report);
      shown.show();
      QApplication::processEvents();
    }
    const double all = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    reading.push_back(read);
    folding.push_back(fold - read);
    window.push_back(all - fold);
    total.push_back(all);
    std::size_t answers = 0;
    for (const auto& child : input.children) answers += child.answers.size();
    std::printf("run %d: %zu files, %zu answers: read %.0f ms, fold %.0f ms, window %.0f ms, in all %.0f ms\n",
                run + 1, static_cast<std::size_t>(files.size()), answers, read, fold - read, all - fold, all);
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("median: read %.0f ms, fold %.0f ms, window %.0f ms, in all %.0f ms\n", median(reading),
              median(folding), median(window), median(total));
  return 0;
}
