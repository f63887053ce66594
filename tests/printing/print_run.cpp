// Prints one worksheet run through the Qt printer without asking anything:
// the count is chosen, the warning is answered "はい(&Y)" and the set-up
// dialog leaves the printer as it is. Used by the print-spooler test and to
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

class ConsoleWindow final : public tavik::WindowOps {
 public:
  void ShowProblem(const tavik::ProblemView&) override {}
  void ShowAnswer(const tavik::Answer&) override {}
  void ShowRate(int) override {}
  void ShowLimit(int) override {}
  void SetMessage(std::string_view) override {}
  void SetMessageColour(tavik::MessageColour) override {}
  void SetButton2(std::string_view, std::string_view) override {}
  void FocusWholeBox() override {}
  void FocusDenominatorBox() override {}
  void FocusNumeratorBox() override {}
  tavik::AnswerTexts ReadAnswerTexts() override { return {}; }
  tavik::RadioOptions ReadOptions() override { return options; }
  std::string AskText(std::string_view, std::string_view, std::string_view d) override {
    return std::string(d);
  }
  void ShowPicture(std::string_view) override {}
  void PlaySound(std::string_view) override {}
  void ShowError(std::string_view text) override {
    std::fprintf(stderr, "print_run: error box: %.*s\n", static_cast<int>(text.size()),
                 text.data());
    ++errors;
  }
  void CloseWindow() override {}

  tavik::RadioOptions options;
  int errors = 0;
};

class Unasked final : public tavik::PrintDialogs {
 public:
  bool CheckBox1Checked() override { return true; }
  tavik::InformationAnswer ShowInformation(std::string_view) override {
    return tavik::InformationAnswer::Ok;
  }
  tavik::WarningAnswer ShowWarning(std::string_view) override { return tavik::WarningAnswer::Yes; }
  void ShowPrinterSetup() override {}
};

int Usage() {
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
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    if (arg == "--limit") {
      limit = std::atoi(value);
    } else if (arg == "--kind") {
      window.options.Kind = std::atoi(value);
    } else if (arg == "--whole") {
      window.options.WithWhole = std::atoi(value);
    } else if (arg == "--level") {
      window.options.Level = std::atoi(value);
    } else if (arg == "--pdf") {
      pdf = QString::fromLocal8Bit(value);
    } else if (arg == "--doc-name") {
      docName = QString::fromLocal8Bit(value);
    } else {
      return Usage();
    }
  }

  tavik::Random random;
  tavik::SystemClock clock;
  tavik::Practice practice(window, random, clock);
  practice.Initialise();
  practice.state().ProblemLimit = limit;

  QPrinter printer(QPrinter::HighResolution);
  tavik::SetUpWorksheetPrinter(printer);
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
  tavik::WorksheetPrinter worksheets(practice, dialogs, backend);
  const auto start = std::chrono::steady_clock::now();
  worksheets.BitBtn1Click();
  const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
  std::printf("print_run: %d problems in %.1f ms\n", limit, elapsed.count());
  return window.errors == 0 ? 0 : 1;
}
