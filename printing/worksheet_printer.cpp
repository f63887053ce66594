// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/worksheet_printer.h"

#include "printing/print_texts.h"
#include "printing/worksheet_layout.h"

namespace tavik {

WorksheetBatch drawWorksheetBatch(const std::function<ProblemOptions()>& options, Random& random) {
  WorksheetBatch batch;
  for (WorksheetRow& row : batch.rows) {
    const ProblemOptions chosen = options();
    const GeneratedProblem generated = generateProblem(chosen, random);
    row = {generated.problem, generated.answer};
    batch.kind = chosen.kind;
    batch.op = generated.op;
  }
  return batch;
}

void printWorksheetRun(PrintCanvas& canvas, const std::function<ProblemOptions()>& options,
                       int limit, Random& random) {
  int problemsPrinted = 1;
  int answersPrinted = 1;
  const PageGeometry geometry = PageGeometry::from(canvas.pageWidth(), canvas.pageHeight());
  do {
    const WorksheetBatch batch = drawWorksheetBatch(options, random);
    printWorksheetPage(canvas, geometry, batch, PageKind::Problems, problemsPrinted, limit);
    printWorksheetPage(canvas, geometry, batch, PageKind::Answers, answersPrinted, limit);
  } while (problemsPrinted <= limit);
}

WorksheetPrinter::WorksheetPrinter(PrintWindow& window, PrintDialogs& dialogs,
                                   PrintBackend& backend, Random& random, const Clock& clock)
    : window_(window), dialogs_(dialogs), backend_(backend), random_(random), clock_(clock) {}

bool WorksheetPrinter::print(const PrintRequest& request) {
  // A click that arrives while pages are going out starts nothing.
  if (busy_) return false;
  struct Busy {
    bool& flag;
    explicit Busy(bool& f) : flag(f) { flag = true; }
    ~Busy() { flag = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
  } busy(busy_);

  try {
    printRun(request);
  } catch (const PrintError& error) {
    window_.showError(error.what());
  }
  return true;
}

void WorksheetPrinter::printRun(const PrintRequest& request) {
  if (!request.countChosen &&
      dialogs_.showInformation(print_texts::kInformationText) == InformationAnswer::Ok) {
    return;
  }
  if (dialogs_.showWarning(print_texts::kWarningText) != WarningAnswer::Yes) return;

  window_.showStatus(print_texts::kPrintingMessage);
  // One seed for the whole run.
  random_.seed(static_cast<std::uint64_t>(clock_.millisecondsSinceMidnightUtc()));
  if (dialogs_.showPrinterSetup() == SetupAnswer::Cancelled) {
    // The learner was not asked whether to replace the file (the dialog asks
    // that only when it is accepted), and it may hold an earlier run's
    // worksheets: it is kept, and the run is declined.
    if (const std::optional<std::string> file = backend_.existingOutputFile()) {
      window_.showError(print_texts::fileKept(*file));
      return;
    }
  }

  std::unique_ptr<PrintCanvas> canvas = backend_.openRun();
  try {
    printWorksheetRun(*canvas, [this] { return window_.selectedOptions(); },
                      request.problemLimit, random_);
  } catch (const PrintError&) {
    // Hand over what was drawn before the failure; the first error is the
    // one reported.
    try {
      canvas->endRun();
    } catch (const PrintError&) {
    }
    throw;
  }
  canvas->endRun();
}

}  // namespace tavik
