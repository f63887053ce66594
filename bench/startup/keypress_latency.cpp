// SPDX-License-Identifier: GPL-3.0-or-later
// How long a key press in the answer boxes takes until its feedback is
// painted: the press is delivered to the box, handled (judging, picture,
// sound, next problem) and the window repainted at once. Run from the
// assets folder so the pictures and sounds are read as in use.
//
//   keypress_latency [rounds]
//   prints the median and the worst time of the judging Enter and of the
//   Enter that moves on, in milliseconds.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "window/dialogs.h"
#include "window/main_window.h"

namespace {

// Boxes are not expected here; any that comes up is counted.
class CountingDialogs final : public tavik::Dialogs {
 public:
  int boxes = 0;
  void errorBox(QWidget*, const QString& text) override {
    ++boxes;
    std::fprintf(stderr, "error box: %s\n", qPrintable(text));
  }
  std::optional<QString> inputBox(QWidget*, const QString&, const QString&,
                                  const QString&) override {
    ++boxes;
    return std::nullopt;
  }
};

QString partText(int value) { return value != 0 ? QString::number(value) : QString(); }

// One key's press, handled and painted; the release follows untimed.
double timedPress(QWidget& window, Qt::Key key) {
  QWidget* box = QApplication::focusWidget();
  QElapsedTimer timer;
  timer.start();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(box, &press);
  window.repaint();
  const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(QApplication::focusWidget(), &release);
  return ms;
}

void reportTime(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("%-28s median %6.2f ms  worst %6.2f ms  (%zu presses)\n", what,
              times[times.size() / 2], times.back(), times.size());
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Fewer than 100 rounds, so that the run of 100 problems does not end.
  const int rounds = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 90) : 50;
  CountingDialogs dialogs;
  tavik::MainWindow form(dialogs);
  form.show();
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) return 1;
  QTest::qWait(500);  // as in use: the sound module is loaded by now
  form.practice().start();

  std::vector<double> judging;
  std::vector<double> moving;
  for (int i = 0; i < rounds; ++i) {
    const tavik::Answer a = form.practice().current().answer;
    QTest::keyClicks(QApplication::focusWidget(), partText(a.whole));
    moving.push_back(timedPress(form, Qt::Key_Return));
    QTest::keyClicks(QApplication::focusWidget(), partText(a.den));
    moving.push_back(timedPress(form, Qt::Key_Return));
    QTest::keyClicks(QApplication::focusWidget(), partText(a.num));
    // Right answers alternate with wrong ones, so both pictures are loaded.
    if (i % 2 == 1) QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
    judging.push_back(timedPress(form, Qt::Key_Return));
    if (i % 2 == 1) {
      for (QLineEdit* box : form.findChildren<QLineEdit*>()) {
        if (!box->isReadOnly()) box->clear();
      }
      form.practice().revealOrNext();  // reveal, then on to the next problem
      form.practice().revealOrNext();
    }
    QApplication::processEvents();
  }
  reportTime("Enter that judges", judging);
  reportTime("Enter that moves on", moving);
  return dialogs.boxes == 0 ? 0 : 1;
}
