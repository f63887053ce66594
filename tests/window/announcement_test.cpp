// SPDX-License-Identifier: GPL-3.0-or-later
// What the window has a screen reader speak wherever the focus is: each new
// problem, every judgement, the score and the revealed answer, read the way
// Japanese reads fractions, once each, in the order they appear; prompts are
// not spoken, and the focus stays where the key rules put it. Read here from
// the window's announcer as it speaks; window_orca hears them through Orca
// itself.

#include <QAccessible>

#include "practice/spoken_texts.h"
#include "window/announcer.h"
#include "window_fixture.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

class AnnouncementTest : public WindowTest {
  Q_OBJECT
 private:
  QStringList spoken_;

  // Listens to what this test's window speaks.
  void listen() {
    spoken_.clear();
    auto* announcer = findControl<Announcer>(form(), "announcer");
    QVERIFY(announcer != nullptr);
    connect(announcer, &Announcer::spoken, this, [this](const QString& text) { spoken_ << text; });
  }

  // What was spoken since the last call, once the window has finished with
  // the last key or click.
  QStringList said() {
    QTest::qWait(20);
    QStringList out;
    out.swap(spoken_);
    return out;
  }

  QString problemReading() const {
    const GeneratedProblem& current = w_->form->practice().current();
    return q(spoken_texts::problemReading(current.problem, current.op));
  }
  QString answerReading() const { return q(spoken_texts::answerReading(answer())); }

  // Each part replaces what the box holds, then Enter; the last Enter asks
  // for judgement.
  static void enter(int whole, int den, int num) {
    for (const int part : {whole, den, num}) {
      pressKey(Qt::Key_Backspace);
      typeText(partText(part));
      pressKey(Qt::Key_Return);
    }
  }

 private slots:

  void spokenInOrderOnceEach() {
    listen();
    said();
    clickButton("startButton");
    QCOMPARE(said(), QStringList{problemReading()});
    QCOMPARE(focusName(), u("entryWholeBox"));

    enter(answer().whole + 1, answer().den, answer().num);
    QCOMPARE(said(), QStringList{u("ちがうよ！")});
    // The focus is back in the whole-part box, as the key rules put it.
    QCOMPARE(focusName(), u("entryWholeBox"));

    // Typing again brings back the standing prompt, which is not spoken.
    pressKey(Qt::Key_Backspace);
    QCOMPARE(said(), QStringList{});

    // Right: the judgement and the next problem, spoken as one.
    enter(answer().whole, answer().den, answer().num);
    QCOMPARE(said(), QStringList{u("せいかいです！！ ") + problemReading()});
    QCOMPARE(focusName(), u("entryWholeBox"));

    // The revealed answer alone: the prompt that comes with it is not read.
    const QString revealed = answerReading();
    clickButton("answerButton");
    QCOMPARE(said(), QStringList{revealed});
    clickButton("answerButton");
    QCOMPARE(said(), QStringList{problemReading()});
  }

  // Right in value but not in lowest terms.
  void simplifyIsSpoken() {
    listen();
    clickButton("startButton");
    // A problem whose answer has a fraction part to write unreduced.
    for (int i = 0; i < 50 && answer().den == 0; ++i) clickButton("startButton");
    QVERIFY(answer().den != 0);
    said();
    enter(answer().whole, answer().den * 2, answer().num * 2);
    QCOMPARE(said(), QStringList{u("もっとかんたんにできます")});
  }

  // The last problem's judgement, then the score; and a reveal that ends the
  // run: the answer, then the score.
  void scoreIsSpoken() {
    listen();
    w_->dialogs.replies.push_back(u("1"));
    clickButton("chooseCountBox");
    clickButton("startButton");
    said();
    enter(answer().whole, answer().den, answer().num);
    QCOMPARE(said(), QStringList{u("せいかいです！！ おしまいです。100点でした。")});

    clickButton("startButton");
    said();
    const QString revealed = answerReading();
    clickButton("answerButton");
    QCOMPARE(said(), QStringList{revealed + u(" おしまいです。0点でした。")});
  }

  // The same judgement twice in a row is spoken twice.
  void aRepeatedJudgementIsSpokenAgain() {
    listen();
    clickButton("startButton");
    said();
    for (int i = 0; i < 2; ++i) {
      enter(answer().whole + 1, answer().den, answer().num);
      QCOMPARE(said(), QStringList{u("ちがうよ！")});
    }
  }

  // Before Qt 6.8, what is spoken goes out as a notification inside the
  // message line: a screen reader speaks a notification as it is shown, and
  // without a role name inside a status bar. It takes no room on screen.
  void spokenAsANotificationInTheStatus() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Qt sends announcement events instead");
#else
    listen();
    clickButton("startButton");
    said();
    enter(answer().whole + 1, answer().den, answer().num);
    QCOMPARE(said(), QStringList{u("ちがうよ！")});
    QAccessibleInterface* line =
        QAccessible::queryAccessibleInterface(lineEditNamed(form(), "messageLine"));
    QCOMPARE(line->role(), QAccessible::StatusBar);
    QAccessibleInterface* notice = nullptr;
    for (int i = 0; i < line->childCount(); ++i) {
      if (line->child(i)->role() == QAccessible::Notification) notice = line->child(i);
    }
    QVERIFY(notice != nullptr);
    QCOMPARE(notice->text(QAccessible::Name), u("ちがうよ！"));
    QVERIFY(!notice->state().invisible);
    QVERIFY(notice->rect().isEmpty());
    QCOMPARE(focusName(), u("entryWholeBox"));
#endif
  }
};

QTEST_MAIN(AnnouncementTest)
#include "announcement_test.moc"
