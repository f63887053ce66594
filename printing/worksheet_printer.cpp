#include "printing/worksheet_printer.h"

#include "printing/print_texts.h"
#include "printing/worksheet_layout.h"

namespace tavik {

WorksheetPrinter::WorksheetPrinter(Practice& practice, PrintDialogs& dialogs,
                                   PrintBackend& backend)
    : practice_(practice), dialogs_(dialogs), backend_(backend) {}

void WorksheetPrinter::BitBtn1Click() {
  // A click that arrives while pages are going out starts nothing.
  if (busy_) return;
  struct Busy {
    bool& flag;
    explicit Busy(bool& f) : flag(f) { flag = true; }
    ~Busy() { flag = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
  } busy(busy_);

  practice_.state().Printing = true;
  try {
    PrintRun();
  } catch (const PrintError& error) {
    practice_.window().ShowError(error.what());
  }
  // Declined, printed or failed: the practice starts afresh.
  practice_.state().Printing = false;
  practice_.StartPractice();
}

void WorksheetPrinter::PrintRun() {
  if (!dialogs_.CheckBox1Checked() &&
      dialogs_.ShowInformation(print_texts::kInformationText) == InformationAnswer::Ok) {
    return;
  }
  if (dialogs_.ShowWarning(print_texts::kWarningText) != WarningAnswer::Yes) return;

  practice_.window().SetMessage(print_texts::kPrintingMessage);
  // One seed for the whole run.
  practice_.random().Seed(
      static_cast<std::uint64_t>(practice_.clock().MillisecondsSinceMidnightUtc()));
  dialogs_.ShowPrinterSetup();

  const int limit = practice_.state().ProblemLimit;
  int problemsPrinted = 1;
  int answersPrinted = 1;
  std::unique_ptr<PrintCanvas> canvas = backend_.OpenRun();
  const PageGeometry geometry = PageGeometry::From(canvas->PageWidth(), canvas->PageHeight());

  try {
    do {
      WorksheetBatch batch;
      for (WorksheetRow& row : batch.rows) {
        practice_.LoadOptions();
        practice_.NextProblem();  // with Printing set: no re-seeding, no display
        row = WorksheetRow::From(practice_.records().problem, practice_.records().answer);
        batch.kind = practice_.state().Kind;
        batch.operatorSign = practice_.records().operatorSign;
      }
      PrintWorksheetPage(*canvas, geometry, batch, PageKind::Problems, problemsPrinted, limit);
      PrintWorksheetPage(*canvas, geometry, batch, PageKind::Answers, answersPrinted, limit);
    } while (problemsPrinted <= limit);
  } catch (const PrintError&) {
    // Hand over what was drawn before the failure; the first error is the
    // one reported.
    try {
      canvas->EndRun();
    } catch (const PrintError&) {
    }
    throw;
  }
  canvas->EndRun();
}

}  // namespace tavik
