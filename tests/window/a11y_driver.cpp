// SPDX-License-Identifier: GPL-3.0-or-later
// The window for the screen-reader test (a11y_test.sh): builds the real main
// window in this process on an X display, where Qt's AT-SPI bridge puts it on
// the accessibility bus, and plays a short practice run on it once the
// screen-reader client (a11y_client.py) says it is listening.
//
// The run, two problems: a wrong answer to the first, then the right one, then
// the second problem's answer revealed, which ends the run. On the message
// line that gives the standing prompt, "ちがうよ！", the prompt again,
// "せいかいです！！" and the score. Then it opens the record window, the
// answers of a run and the help.
//
//   window_a11y_driver <go file> <windows file> <done file>
// The client creates the go file once it listens, the windows file once it
// has read the run, and the done file once it has read everything; each wait
// has a generous deadline for a loaded machine.

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <cstdio>

#include "window/application_setup.h"
#include "window_fixture.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

constexpr int kWaitMs = 120000;

bool waitForFile(const QString& name) {
  const QDeadlineTimer deadline(kWaitMs);
  while (!QFile::exists(name)) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(20);
  }
  return true;
}

// Says what went wrong, with the message line and the focus as they are.
int fail(const char* what, const QWidget* form = nullptr) {
  const QString message = form != nullptr ? lineEditNamed(*form, "messageLine")->text() : QString();
  std::fprintf(stderr, "a11y driver: FAIL: %s (message line 「%s」, focus on %s)\n", what,
               qUtf8Printable(message), qUtf8Printable(focusName()));
  return 1;
}

// Counts the key events that reach one widget.
class Arrivals final : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) ++count;
    return false;
  }
};

// One key pressed and released in the box that has the focus. While a
// screen reader listens, Qt's bridge first offers each key to it over the
// bus and hands the key on when it answers, to the widget that had the focus
// when the key came. So each key is waited for until it has arrived: the next
// one then goes where the focus is by then, as a learner's next key does.
template <class Click>
bool clickAndWait(Click click) {
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr) return false;
  Arrivals arrivals;
  target->installEventFilter(&arrivals);
  click(target);
  const QDeadlineTimer deadline(kWaitMs);
  while (arrivals.count < 2 && !deadline.hasExpired()) QTest::qWait(5);
  target->removeEventFilter(&arrivals);
  return arrivals.count == 2;
}

bool typeKey(Qt::Key key) {
  return clickAndWait([key](QWidget* target) { QTest::keyClick(target, key); });
}

bool typeDigit(QChar digit) {
  return clickAndWait([digit](QWidget* target) { QTest::keyClicks(target, QString(digit)); });
}

// Types into the three answer boxes from the whole-part box on, with Enter
// after each; each box comes with its old text selected.
bool enter(const QString& whole, const QString& den, const QString& num) {
  for (const QString* part : {&whole, &den, &num}) {
    if (!typeKey(Qt::Key_Backspace)) return false;
    for (const QChar digit : *part) {
      if (!typeDigit(digit)) return false;
    }
    if (!typeKey(Qt::Key_Return)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 4) return fail("usage: window_a11y_driver <go file> <windows file> <done file>");
  const QString goFile = QString::fromLocal8Bit(argv[1]);
  const QString windowsFile = QString::fromLocal8Bit(argv[2]);
  const QString doneFile = QString::fromLocal8Bit(argv[3]);
  setUpApplication(app);

  WindowFixture w;
  w.form = std::make_unique<MainWindow>(w.dialogs);
  w.form->show();
  w.form->activateWindow();  // there is no window manager to do it
  const auto failed = [&w](const char* what) { return fail(what, w.form.get()); };
  const auto message = [&w] { return lineEditNamed(*w.form, "messageLine")->text(); };
  if (!QTest::qWaitForWindowActive(w.form.get(), kWaitMs)) {
    return failed("the window stayed inactive");
  }
  std::fprintf(stderr, "a11y driver: window up, waiting for the client\n");
  if (!waitForFile(goFile)) return failed("the client never said it was listening");

  w.dialogs.replies.push_back(QStringLiteral("2"));
  QTest::mouseClick(findControl(*w.form, "chooseCountBox"), Qt::LeftButton);
  QTest::mouseClick(findControl(*w.form, "startButton"), Qt::LeftButton);
  if (message() != u("分子のわくでﾘﾀｰﾝで判定開始")) return failed("no standing prompt after start");

  const Answer first = w.form->practice().current().answer;
  if (!enter(QString::number(first.whole + 1), partText(first.den), partText(first.num))) {
    return failed("a key never arrived");
  }
  if (message() != u("ちがうよ！")) return failed("the wrong answer was not judged wrong");
  if (!enter(partText(first.whole), partText(first.den), partText(first.num))) {
    return failed("a key never arrived");
  }
  if (message() != u("せいかいです！！")) return failed("the right answer was not judged right");

  QTest::mouseClick(findControl(*w.form, "answerButton"), Qt::LeftButton);
  if (!message().startsWith(u("おしまいです。"))) {
    return failed("the last reveal did not end the run");
  }
  std::fprintf(stderr, "a11y driver: run played, waiting for the client to read it\n");

  // Then the windows beside it: the record with one run's answers, and the
  // help, each a window of its own.
  if (!waitForFile(windowsFile)) return failed("the client never asked for the other windows");
  writeFile(u("tavik.HLP"), QByteArray("<html><head><meta charset=\"utf-8\"><title>使い方"
                                         "</title></head><body><p>はじめに</p></body></html>"));
  QTest::mouseClick(findControl(*w.form, "recordButton"), Qt::LeftButton);
  QWidget* record = w.form->findChild<QWidget*>(u("recordWindow"));
  if (record == nullptr || !QTest::qWaitForWindowExposed(record, kWaitMs)) {
    return failed("the record window did not open");
  }
  QMetaObject::invokeMethod(record, "showRunDetail", Q_ARG(int, 0));
  QWidget* detail = record->findChild<QWidget*>(u("runDetail"));
  if (detail == nullptr || !QTest::qWaitForWindowExposed(detail, kWaitMs)) {
    return failed("the run's answers did not open");
  }
  QTest::mouseClick(findControl(*w.form, "helpButton"), Qt::LeftButton);
  QWidget* help = w.form->findChild<QWidget*>(u("helpWindow"));
  if (help == nullptr || !QTest::qWaitForWindowExposed(help, kWaitMs)) {
    return failed("the help window did not open");
  }
  std::fprintf(stderr, "a11y driver: windows open, waiting for the client to finish reading\n");

  if (!waitForFile(doneFile)) return failed("the client never said it was done");
  return 0;
}
