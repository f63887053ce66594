// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPrinter>

#include "fractions/random.h"
#include "printing/qt_print_canvas.h"
#include "printing/qt_print_dialogs.h"
#include "printing/worksheet_printer.h"

class QWidget;

namespace tavik {

// The printer as the print button sets it up: high resolution at 600 dots
// per inch (the device units of the page layout), document name "tavik".
void setUpWorksheetPrinter(QPrinter& printer);

// The print button of the main window: Qt message boxes, Qt's print dialog
// and a QPrinter that keeps the chosen printer from one click to the next.
class QtWorksheetPrinter {
 public:
  // The boxes and the dialog are modal over parent; a run is seeded from
  // clock, which must outlive the printer.
  QtWorksheetPrinter(PrintWindow& window, QWidget* parent, const Clock& clock);
  ~QtWorksheetPrinter();
  QtWorksheetPrinter(const QtWorksheetPrinter&) = delete;
  QtWorksheetPrinter& operator=(const QtWorksheetPrinter&) = delete;

  // Returns false when a click is already being handled, and does nothing.
  bool print(const PrintRequest& request) { return flow_.print(request); }

  // Whether a click is being handled; a click meanwhile starts nothing.
  bool busy() const { return flow_.busy(); }

  QPrinter& printer() { return printer_; }

 private:
  QPrinter printer_;
  QtPrintDialogs dialogs_;
  QtPrintBackend backend_;
  Random random_;
  WorksheetPrinter flow_;
};

}  // namespace tavik
