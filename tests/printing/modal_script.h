// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the Qt printing tests share: modal dialogs answered by a script, and
// poppler's tools run on the PDF files a run writes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

namespace tavik::testing {

inline QString q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Answers the modal dialogs that come up, one action per dialog, in order.
// A dialog that comes up with no action left is rejected and counted. A
// dialog that was answered before and comes back to the top (as a print
// dialog does when the box it opened closes) takes the next action if there
// is one, and is otherwise left to finish on its own.
class ModalScript {
 public:
  using Action = std::function<void(QWidget*)>;

  explicit ModalScript(std::vector<Action> actions) : actions_(actions.begin(), actions.end()) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { pollUntil(); });
    timer_.start(5);
  }
  ~ModalScript() { timer_.stop(); }

  int unexpected = 0;
  int answered = 0;
  std::vector<QString> titles;

 private:
  void pollUntil() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || modal == last_) return;
    last_ = modal;
    const bool again = std::any_of(answeredDialogs_.begin(), answeredDialogs_.end(),
                                   [modal](const QPointer<QWidget>& d) { return d == modal; });
    if (again && actions_.empty()) return;
    answeredDialogs_.push_back(modal);
    titles.push_back(modal->windowTitle());
    if (actions_.empty()) {
      ++unexpected;
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      return;
    }
    Action act = actions_.front();
    actions_.pop_front();
    ++answered;
    // Acted on after this poll has returned: an action that opens a further
    // modal box (Qt's "replace?" question) must leave the poll timer free to
    // find it.
    QTimer::singleShot(0, modal, [act, modal] { act(modal); });
  }

  std::deque<Action> actions_;
  QTimer timer_;
  QPointer<QWidget> last_;
  std::vector<QPointer<QWidget>> answeredDialogs_;
};

inline void pressEnter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
inline void pressEscape(QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }
// The title bar's close button: the window system asks the window to close.
inline void closeBox(QWidget* w) { w->windowHandle()->close(); }
inline std::function<void(QWidget*)> clickButton(std::string_view text) {
  const QString label = q(text);
  return [label](QWidget* w) {
    for (QPushButton* button : w->findChildren<QPushButton*>())
      if (button->text() == label) {
        button->click();
        return;
      }
    ADD_FAILURE() << "no button " << label.toStdString();
  };
}
// A standard button of a message box, whatever its caption.
inline std::function<void(QWidget*)> clickStandardButton(QMessageBox::StandardButton which) {
  return [which](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    QAbstractButton* button = box != nullptr ? box->button(which) : nullptr;
    if (button == nullptr) {
      ADD_FAILURE() << "no message box with that button: " << w->windowTitle().toStdString();
      if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
      return;
    }
    button->click();
  };
}
inline void rejectDialog(QWidget* w) { qobject_cast<QDialog*>(w)->reject(); }

inline QString runOnce(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: "
                  << process.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPages(const QString& file) {
  const QString info = runOnce(QStringLiteral("pdfinfo"), {file});
  const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace tavik::testing
