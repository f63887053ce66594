#include "printing/qt_worksheet_printer.h"

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tavik {
namespace {

// Device units of the printed page: a common laser printer's resolution.
constexpr int kPrinterDpi = 600;

std::function<bool()> CheckBoxNamed(QWidget* parent, const QString& name) {
  QPointer<QWidget> window(parent);
  return [window, name] {
    if (window == nullptr) return false;
    const auto* box = window->findChild<QAbstractButton*>(name);
    return box != nullptr && box->isChecked();
  };
}

}  // namespace

void SetUpWorksheetPrinter(QPrinter& printer) {
  printer.setResolution(kPrinterDpi);
  printer.setDocName(QStringLiteral("tavik"));
  InstallFontSubstitutes();
}

QtWorksheetPrinter::QtWorksheetPrinter(Practice& practice, QWidget* parent)
    : QtWorksheetPrinter(practice, parent, CheckBoxNamed(parent, QStringLiteral("CheckBox1"))) {}

QtWorksheetPrinter::QtWorksheetPrinter(Practice& practice, QWidget* parent,
                                       std::function<bool()> checkBox1Checked)
    : printer_(QPrinter::HighResolution),
      dialogs_(parent, printer_, std::move(checkBox1Checked)),
      backend_(printer_),
      flow_(practice, dialogs_, backend_) {
  SetUpWorksheetPrinter(printer_);
}

QtWorksheetPrinter::~QtWorksheetPrinter() = default;

void QtWorksheetPrinter::BitBtn1Click() { flow_.BitBtn1Click(); }

}  // namespace tavik
