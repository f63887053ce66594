// SPDX-License-Identifier: GPL-3.0-or-later
// Takes screenshots of the real window on an X display, for a person to
// compare with the layout: start-up, a problem, a wrong answer, a revealed
// answer, the end of a run of two problems, the help window, and the
// explanation beside the window after a mistake and after a reveal (the
// whole screen, to see that both fit on it). Not run by ctest.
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

#include "practice/problem_source.h"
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

bool shootScreen(const QString& dir, const char* name) {
  QApplication::processEvents();
  QTest::qWait(300);
  const QString file = QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
  const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(file);
  std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(file));
  return saved;
}

// 3 1/4 − 1 2/3, again and again: a mixed subtraction that must borrow.
class BorrowProblem final : public ProblemSource {
 public:
  int problemCount() const override { return 10; }
  SourcedProblem problemAt(int /*index*/) override {
    return {{ProblemKind::DiffDenSub, 1, 0}, {3, 4, 1, 1, 3, 2}};
  }
  void firstJudged(int /*index*/, bool /*right*/) override {}
};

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
  auto* help = form.findChild<QWidget*>(QStringLiteral("helpWindow"));
  if (help == nullptr) return 1;
  help->move(600, 6);
  ok &= shoot(*help, out, "6-help");

  // The explanation: the smaller fraction taken from the larger instead of
  // borrowing (2 5/12), then the answer revealed.
  help->close();
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) return 1;
  BorrowProblem borrow;
  form.practice().startWith(borrow, RunMode::Normal);
  typeAnswer(QStringLiteral("2"), QStringLiteral("12"), QStringLiteral("5"));
  ok &= shootScreen(out, "explain-wrong");
  QTest::mouseClick(findControl(form, "answerButton"), Qt::LeftButton);
  ok &= shootScreen(out, "explain-revealed");

  for (const QString& error : dialogs.errors) std::printf("error box: %s\n", qPrintable(error));
  return ok && dialogs.errors.isEmpty() ? 0 : 1;
}
