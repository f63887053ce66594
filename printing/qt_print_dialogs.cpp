// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/qt_print_dialogs.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QString>

#include "printing/print_texts.h"

namespace tavik {
namespace {

QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The questions join their lines with CR LF LF; a Qt label breaks lines at
// LF alone.
QString boxText(std::string_view text) {
  QString shown = fromUtf8(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

}  // namespace

PrintMessageBox::PrintMessageBox(QWidget* parent) : QMessageBox(parent) {
  connect(this, &QMessageBox::buttonClicked, this, [this] { buttonClicked_ = true; });
}

void PrintMessageBox::closeEvent(QCloseEvent* event) {
  if (!buttonClicked_) closedByCloseBox_ = true;
  QMessageBox::closeEvent(event);
}

void setUpInformationBox(QMessageBox& box, std::string_view text) {
  box.setIcon(QMessageBox::Information);
  box.setWindowTitle(fromUtf8(print_texts::kInformationTitle));
  box.setText(boxText(text));
  QPushButton* ok = box.addButton(fromUtf8(print_texts::kInformationOk), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
}

void setUpWarningBox(QMessageBox& box, std::string_view text) {
  box.setIcon(QMessageBox::Warning);
  box.setWindowTitle(fromUtf8(print_texts::kWarningTitle));
  box.setText(boxText(text));
  QPushButton* yes = box.addButton(fromUtf8(print_texts::kWarningYes), QMessageBox::YesRole);
  QPushButton* no = box.addButton(fromUtf8(print_texts::kWarningNo), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
}

QtPrintDialogs::QtPrintDialogs(QWidget* parent, QPrinter& printer)
    : parent_(parent), printer_(printer) {}

InformationAnswer QtPrintDialogs::showInformation(std::string_view text) {
  PrintMessageBox box(parent_);
  setUpInformationBox(box, text);
  box.exec();
  return box.closedByCloseBox() ? InformationAnswer::Closed : InformationAnswer::Ok;
}

WarningAnswer QtPrintDialogs::showWarning(std::string_view text) {
  PrintMessageBox box(parent_);
  setUpWarningBox(box, text);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  const bool yes = !box.closedByCloseBox() && clicked != nullptr &&
                   box.buttonRole(clicked) == QMessageBox::YesRole;
  return yes ? WarningAnswer::Yes : WarningAnswer::No;
}

SetupAnswer QtPrintDialogs::showPrinterSetup() {
  // With no printer to go to, the dialog offers printing to a PDF file; give
  // it a file name to start from.
  const bool noPrinter =
      printer_.outputFormat() != QPrinter::NativeFormat || printer_.printerName().isEmpty();
  const bool suggested = noPrinter && printer_.outputFileName().isEmpty();
  if (suggested) printer_.setOutputFileName(suggestedPdfPath(printer_));

  QPrintDialog dialog(&printer_, parent_);
  // Every page is a job of its own: a page range would drop pages.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  // A cancelled dialog leaves the printer as it was before; the file name
  // that was only suggested goes again.
  if (dialog.exec() == QDialog::Accepted) return SetupAnswer::Accepted;
  if (suggested) printer_.setOutputFileName(QString());
  return SetupAnswer::Cancelled;
}

QString suggestedPdfPath(const QPrinter& printer) {
  const QString name = printer.docName().isEmpty() ? QStringLiteral("tavik") : printer.docName();
  return QDir(QDir::homePath()).filePath(name + QStringLiteral(".pdf"));
}

}  // namespace tavik
