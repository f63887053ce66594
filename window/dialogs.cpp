// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/dialogs.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "window/digit_box.h"
#include "window/window_texts.h"

namespace tavik {
namespace {

QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void setUpErrorBox(QMessageBox& box, const QString& text) {
  box.setIcon(QMessageBox::Critical);
  box.setWindowTitle(fromUtf8(window_texts::kApplicationTitle));
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  box.button(QMessageBox::Ok)->setText(fromUtf8(window_texts::kOk));
}

void setUpInputBox(QInputDialog& box, const QString& title, const QString& prompt,
                   const QString& text) {
  box.setWindowTitle(title);
  box.setLabelText(prompt);
  box.setTextValue(text);
  box.setOkButtonText(fromUtf8(window_texts::kOk));
  box.setCancelButtonText(fromUtf8(window_texts::kCancel));
}

void QtDialogs::errorBox(QWidget* parent, const QString& text) {
  QMessageBox box(parent);
  setUpErrorBox(box, text);
  box.exec();
}

std::optional<QString> QtDialogs::inputBox(QWidget* parent, const QString& title,
                                           const QString& prompt, const QString& text) {
  QInputDialog box(parent);
  setUpInputBox(box, title, prompt, text);
  // The one input box the program opens asks for a number of problems.
  if (auto* edit = box.findChild<QLineEdit*>()) makeDigitBox(*edit);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.textValue();
}

}  // namespace tavik
