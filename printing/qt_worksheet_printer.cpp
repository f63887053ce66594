// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/qt_worksheet_printer.h"

#include <QString>

namespace tavik {
namespace {

// Device units of the printed page: a common laser printer's resolution.
constexpr int kPrinterDpi = 600;

}  // namespace

void setUpWorksheetPrinter(QPrinter& printer) {
  printer.setResolution(kPrinterDpi);
  printer.setDocName(QStringLiteral("tavik"));
  installFontSubstitutes();
}

QtWorksheetPrinter::QtWorksheetPrinter(PrintWindow& window, QWidget* parent, const Clock& clock)
    : printer_(QPrinter::HighResolution),
      dialogs_(parent, printer_),
      backend_(printer_),
      flow_(window, dialogs_, backend_, random_, clock) {
  setUpWorksheetPrinter(printer_);
}

QtWorksheetPrinter::~QtWorksheetPrinter() = default;

}  // namespace tavik
