// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fractions/generator.h"
#include "fractions/random.h"
#include "printing/print_canvas.h"
#include "printing/worksheet_layout.h"

namespace tavik {

// How the information box was answered: its "OK" button, Enter and Escape all
// give Ok; only its close box gives Closed.
enum class InformationAnswer { Ok, Closed };
// How the warning box was answered; the close box counts as No.
enum class WarningAnswer { Yes, No };
// How the printer set-up dialog was closed.
enum class SetupAnswer { Accepted, Cancelled };

// The boxes and the dialog the print button shows.
class PrintDialogs {
 public:
  virtual ~PrintDialogs() = default;
  virtual InformationAnswer showInformation(std::string_view text) = 0;
  virtual WarningAnswer showWarning(std::string_view text) = 0;
  // The printer set-up dialog. Whatever it leaves selected is used, also when
  // it is cancelled, unless that would write over a file (see
  // WorksheetPrinter::print).
  virtual SetupAnswer showPrinterSetup() = 0;
};

// What a print run reads from and shows in the window it was started from.
class PrintWindow {
 public:
  virtual ~PrintWindow() = default;
  // The kind, whole-number option and level selected now. Read again for
  // every problem: the choice can change while pages go out.
  virtual ProblemOptions selectedOptions() = 0;
  // The message line.
  virtual void showStatus(std::string_view text) = 0;
  // The error box.
  virtual void showError(std::string_view text) = 0;
};

// Opens the printer that the set-up dialog left selected for one run.
// Throws PrintError when nothing usable is selected.
class PrintBackend {
 public:
  virtual ~PrintBackend() = default;
  virtual std::unique_ptr<PrintCanvas> openRun() = 0;
  // The file that a run would write over: the file selected to print into,
  // when it exists already. Nothing for a printer or a file still to come.
  virtual std::optional<std::string> existingOutputFile() const = 0;
};

// What the print button asks for.
struct PrintRequest {
  int problemLimit = 100;
  bool countChosen = false;  // whether the learner chose a problem count
};

// Ten problems from random, each with the options read just before it; the
// batch takes the kind and operator of the last.
WorksheetBatch drawWorksheetBatch(const std::function<ProblemOptions()>& options, Random& random);

// Draws batches of ten problems from random, each with the options read just
// before it, and prints each batch as a problem page and an answer page until
// limit problems stand on paper (a limit below 1 gives one empty pair).
// Throws PrintError from the canvas.
void printWorksheetRun(PrintCanvas& canvas, const std::function<ProblemOptions()>& options,
                       int limit, Random& random);

// The print button: problem pages with their answer pages for the requested
// number of problems. Draws its problems from its own random numbers, seeded
// once from the clock for the whole run.
class WorksheetPrinter {
 public:
  WorksheetPrinter(PrintWindow& window, PrintDialogs& dialogs, PrintBackend& backend,
                   Random& random, const Clock& clock);

  // Asks, prints and reports a failure. Returns false when a run is already
  // going on (a click while pages go out), and then does nothing. A set-up
  // dialog cancelled over a file that exists already declines the run with an
  // error box that names the file: only an accepted dialog asks whether to
  // replace it.
  bool print(const PrintRequest& request);

  // Whether a click is being handled (its boxes or its pages).
  bool busy() const { return busy_; }

 private:
  void printRun(const PrintRequest& request);

  PrintWindow& window_;
  PrintDialogs& dialogs_;
  PrintBackend& backend_;
  Random& random_;
  const Clock& clock_;
  bool busy_ = false;
};

}  // namespace tavik
