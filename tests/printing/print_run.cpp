// SPDX-License-Identifier: GPL-3.0-or-later
// Prints one worksheet run through the Qt printer without asking anything:
// the count is chosen, the warning is answered "はい(&Y)" and the set-up
// dialog is accepted with the printer or file as it stands. Used by the print-spooler test and to
// time a run.
//
//   print_run --limit N [--kind K] [--whole 0|1] [--level 0|1] [--pdf FILE] [--doc-name NAME]
//
// Without --pdf the pages go to the default printer, one job each. Exit code
// 0 when no error box was shown, 1 otherwise, 2 for bad arguments.
#include <QApplication>
#include <QPrinter>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fractions/random.h"
#include "practice/practice.h"
#include "printing/qt_print_canvas.h"
#include "printing/qt_worksheet_printer.h"
#include "printing/worksheet_printer.h"

namespace {

class ConsoleWindow final : public tavik::PrintWindow {
 public:
  tavik::ProblemOptions selectedOptions() override { return options; }
  void showStatus(std::string_view) override {}
  void showError(std::string_view text) override {
    std::fprintf(stderr, "print_run: error box: %.*s\n", static_cast<int>(text.size()),
                 text.data());
    ++errors;
  }

  tavik::ProblemOptions options;
  int errors = 0;
};

class Unasked final : public tavik::PrintDialogs {
 public:
  tavik::InformationAnswer showInformation(std::string_view) override {
    return tavik::InformationAnswer::Ok;
  }
  tavik::WarningAnswer showWarning(std::string_view) override { return tavik::WarningAnswer::Yes; }
  tavik::SetupAnswer showPrinterSetup() override { return tavik::SetupAnswer::Accepted; }
};

int usage() {
  std::fputs(
      "usage: print_run --limit N [--kind K] [--whole 0|1] [--level 0|1] [--pdf FILE] "
      "[--doc-name NAME]\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  ConsoleWindow window;
  int limit = 10;
  QString pdf;
  QString docName;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    const char* value = argv[++i];
    if (arg == "--limit") {
      limit = std::atoi(value);
    } else if (arg == "--kind") {
      window.options.kind = tavik::problemKindFromIndex(std::atoi(value));
    } else if (arg == "--whole") {
      window.options.withWhole = std::atoi(value);
    } else if (arg == "--level") {
      window.options.level = std::atoi(value);
    } else if (arg == "--pdf") {
      pdf = QString::fromLocal8Bit(value);
    } else if (arg == "--doc-name") {
      docName = QString::fromLocal8Bit(value);
    } else {
      return usage();
    }
  }

  tavik::Random random;
  tavik::SystemClock clock;

  QPrinter printer(QPrinter::HighResolution);
  tavik::setUpWorksheetPrinter(printer);
  if (!docName.isEmpty()) printer.setDocName(docName);
  if (!pdf.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
  }
  std::fprintf(stderr, "print_run: printer \"%s\", file \"%s\", %d x %d units\n",
               printer.printerName().toLocal8Bit().constData(),
               printer.outputFileName().toLocal8Bit().constData(), printer.width(),
               printer.height());

  Unasked dialogs;
  tavik::QtPrintBackend backend(printer);
  tavik::WorksheetPrinter worksheets(window, dialogs, backend, random, clock);
  const auto start = std::chrono::steady_clock::now();
  worksheets.print({limit, true});
  const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
  std::printf("print_run: %d problems in %.1f ms\n", limit, elapsed.count());
  return window.errors == 0 ? 0 : 1;
}
