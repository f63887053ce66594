#pragma once

#include <memory>
#include <string_view>

#include "practice/practice.h"
#include "printing/print_canvas.h"

namespace tavik {

// How the information box was answered: its "OK" button, Enter and Escape all
// give Ok; only its close box gives Closed.
enum class InformationAnswer { Ok, Closed };
// How the warning box was answered; the close box counts as No.
enum class WarningAnswer { Yes, No };

// The boxes and the dialog the print button shows, and the one control it
// reads besides the radio groups.
class PrintDialogs {
 public:
  virtual ~PrintDialogs() = default;
  // Whether CheckBox1 ("問題数を決める") carries its check mark.
  virtual bool CheckBox1Checked() = 0;
  virtual InformationAnswer ShowInformation(std::string_view text) = 0;
  virtual WarningAnswer ShowWarning(std::string_view text) = 0;
  // The printer set-up dialog; whatever it leaves selected is used, also when
  // it is cancelled.
  virtual void ShowPrinterSetup() = 0;
};

// Opens the printer that the set-up dialog left selected for one run.
// Throws PrintError when nothing usable is selected.
class PrintBackend {
 public:
  virtual ~PrintBackend() = default;
  virtual std::unique_ptr<PrintCanvas> OpenRun() = 0;
};

// The print button: problem pages with their answer pages for the chosen
// number of problems, then a fresh practice run.
class WorksheetPrinter {
 public:
  WorksheetPrinter(Practice& practice, PrintDialogs& dialogs, PrintBackend& backend);

  void BitBtn1Click();

  // Whether a click is being handled (its boxes or its pages).
  bool busy() const { return busy_; }

 private:
  void PrintRun();

  Practice& practice_;
  PrintDialogs& dialogs_;
  PrintBackend& backend_;
  bool busy_ = false;
};

}  // namespace tavik
