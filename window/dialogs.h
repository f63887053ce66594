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
  virtual void ErrorBox(QWidget* parent, const QString& text) = 0;
  // The input box: title, prompt and pre-filled text, buttons "OK" and
  // "キャンセル". Returns the text entered, or nothing when cancelled.
  virtual std::optional<QString> InputBox(QWidget* parent, const QString& title,
                                          const QString& prompt, const QString& text) = 0;
};

// The error box and the input box as the window opens them.
void SetUpErrorBox(QMessageBox& box, const QString& text);
void SetUpInputBox(QInputDialog& box, const QString& title, const QString& prompt,
                   const QString& text);

class QtDialogs final : public Dialogs {
 public:
  void ErrorBox(QWidget* parent, const QString& text) override;
  std::optional<QString> InputBox(QWidget* parent, const QString& title, const QString& prompt,
                                  const QString& text) override;
};

}  // namespace tavik
