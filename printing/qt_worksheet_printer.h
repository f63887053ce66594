#pragma once

#include <QPrinter>
#include <functional>
#include <memory>

#include "practice/practice.h"
#include "printing/qt_print_canvas.h"
#include "printing/qt_print_dialogs.h"
#include "printing/worksheet_printer.h"

class QWidget;

namespace tavik {

// The printer as the print button sets it up: high resolution at 600 dots
// per inch (the device units of the page layout), document name "tavik".
void SetUpWorksheetPrinter(QPrinter& printer);

// The print button BitBtn1 on the main window: Qt message boxes, Qt's print
// dialog and a QPrinter that keeps the chosen printer from one click to the
// next.
class QtWorksheetPrinter {
 public:
  // The check mark is read from the QCheckBox (or other checkable button)
  // named "CheckBox1" among parent's children.
  QtWorksheetPrinter(Practice& practice, QWidget* parent);
  // The check mark comes from checkBox1Checked.
  QtWorksheetPrinter(Practice& practice, QWidget* parent, std::function<bool()> checkBox1Checked);
  ~QtWorksheetPrinter();
  QtWorksheetPrinter(const QtWorksheetPrinter&) = delete;
  QtWorksheetPrinter& operator=(const QtWorksheetPrinter&) = delete;

  // The click of BitBtn1.
  void BitBtn1Click();

  // Whether a click is being handled; a click meanwhile starts nothing.
  bool busy() const { return flow_.busy(); }

  QPrinter& printer() { return printer_; }

 private:
  QPrinter printer_;
  QtPrintDialogs dialogs_;
  QtPrintBackend backend_;
  WorksheetPrinter flow_;
};

}  // namespace tavik
