// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

class QInputDialog;
class QMessageBox;
class QWidget;

namespace tavik {

// The window's modal boxes. The program opens real ones (QtDialogs); tests
// answer them without a dialog ever appearing.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // The error box: the text as given, the application title, a stop icon and
  // an "OK" button.
  virtual void errorBox(QWidget* parent, const QString& text) = 0;
  // The input box: title, prompt and pre-filled text, buttons "OK" and
  // "キャンセル". Returns the text entered, or nothing when cancelled. It asks
  // for a number: its box takes keys straight from the keyboard, past the
  // input method (see digit_box.h).
  virtual std::optional<QString> inputBox(QWidget* parent, const QString& title,
                                          const QString& prompt, const QString& text) = 0;
};

// The error box and the input box as the window opens them.
void setUpErrorBox(QMessageBox& box, const QString& text);
void setUpInputBox(QInputDialog& box, const QString& title, const QString& prompt,
                   const QString& text);

class QtDialogs final : public Dialogs {
 public:
  void errorBox(QWidget* parent, const QString& text) override;
  std::optional<QString> inputBox(QWidget* parent, const QString& title, const QString& prompt,
                                  const QString& text) override;
};

}  // namespace tavik
