// SPDX-License-Identifier: GPL-3.0-or-later
// Takes screenshots of the real window on an X display, for a person to
// compare with the layout: start-up, a problem, a wrong answer, a revealed
// answer, the end of a run of two problems, and the help window. Not run by
// ctest.
//
//   Xvfb :97 -screen 0 1024x768x24 &
//   cd assets && DISPLAY=:97 ../build/tests/window/window_screenshots /tmp/shots
//
// Each picture is what the X server shows (the screen's own pixels, not a
// rendering of the widgets), cut to the window.

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>

#include "window/application_setup.h"
#include "window_fixture.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

bool shoot(const QWidget& form, const QString& dir, const char* name) {
  QApplication::processEvents();
  QTest::qWait(200);
  const QRect frame = form.frameGeometry();
  const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
  const QString file = QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
  const bool saved = screen.copy(frame.adjusted(-4, -4, 4, 4)).save(file);
  std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(file));
  return saved;
}

void typeAnswer(const QString& whole, const QString& den, const QString& num) {
  for (const QString& part : {whole, den, num}) {
    pressKey(Qt::Key_Backspace);
    typeText(part);
    pressKey(Qt::Key_Return);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 2 || QGuiApplication::platformName() != QLatin1String("xcb")) {
    std::fprintf(stderr, "usage: DISPLAY=:n %s <output folder>  (from the assets folder)\n", argv[0]);
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  setUpApplication(app);

  FakeDialogs dialogs;
  dialogs.replies.push_back(QStringLiteral("2"));
  MainWindow form(dialogs);
  form.show();
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) return 1;
  bool ok = shoot(form, out, "1-start");

  QTest::mouseClick(findControl(form, "chooseCountBox"), Qt::LeftButton);
  QTest::mouseClick(findControl(form, "startButton"), Qt::LeftButton);
  ok &= shoot(form, out, "2-problem");

  Answer a = form.practice().current().answer;
  typeAnswer(QString::number(a.whole + 1), partText(a.den), partText(a.num));
  ok &= shoot(form, out, "3-wrong");

  QTest::mouseClick(findControl(form, "answerButton"), Qt::LeftButton);
  ok &= shoot(form, out, "4-revealed");

  QTest::mouseClick(findControl(form, "answerButton"), Qt::LeftButton);
  a = form.practice().current().answer;
  typeAnswer(partText(a.whole), partText(a.den), partText(a.num));
  ok &= shoot(form, out, "5-end");

  // The help window, opened by the help button, beside the main window.
  QTest::mouseClick(findControl(form, "helpButton"), Qt::LeftButton);
  if (auto* help = form.findChild<QWidget*>(QStringLiteral("helpWindow"))) {
    help->move(600, 6);
    ok &= shoot(*help, out, "6-help");
  } else {
    ok = false;
  }

  for (const QString& error : dialogs.errors) std::printf("error box: %s\n", qPrintable(error));
  return ok && dialogs.errors.isEmpty() ? 0 : 1;
}
