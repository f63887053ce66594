// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>

#include "printing/worksheet_printer.h"

class QCloseEvent;
class QPrinter;
class QWidget;

namespace tavik {

// A message box that tells its close box apart from its buttons: Enter,
// Escape and the buttons all click a button, the close box does not.
class PrintMessageBox final : public QMessageBox {
  Q_OBJECT
 public:
  explicit PrintMessageBox(QWidget* parent);
  bool closedByCloseBox() const { return closedByCloseBox_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool buttonClicked_ = false;
  bool closedByCloseBox_ = false;
};

// The information box: icon, title "情報", one "OK" button that Enter and
// Escape also press.
void setUpInformationBox(QMessageBox& box, std::string_view text);
// The warning box: icon, title "警告", "はい(&Y)" for Enter and "いいえ(&N)"
// for Escape and the close box.
void setUpWarningBox(QMessageBox& box, std::string_view text);

// The file that printing to PDF starts from: the document name with ".pdf"
// in the home folder.
QString suggestedPdfPath(const QPrinter& printer);

// The print button's boxes as Qt message boxes and the printer set-up as
// Qt's print dialog, all modal over the window.
class QtPrintDialogs final : public PrintDialogs {
 public:
  QtPrintDialogs(QWidget* parent, QPrinter& printer);

  InformationAnswer showInformation(std::string_view text) override;
  WarningAnswer showWarning(std::string_view text) override;
  SetupAnswer showPrinterSetup() override;

 private:
  QWidget* parent_;
  QPrinter& printer_;
};

}  // namespace tavik
