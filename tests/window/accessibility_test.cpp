// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tells assistive technology, read through Qt's own
// accessibility interfaces: the picture's name following what it shows, and
// the message line read as a status. Offscreen there is no bridge to carry
// events; the announcements themselves, seen by a screen reader over the
// bus, are window_a11y (a11y_test.sh).

#include <QAccessible>
#include <QLabel>

#include "window_fixture.h"

using namespace tavik;
using namespace tavik::testing;

class AccessibilityTest : public WindowTest {
  Q_OBJECT
 private:
  QString pictureName() {
    return QAccessible::queryAccessibleInterface(findControl<QLabel>(form(), "picture"))
        ->text(QAccessible::Name);
  }

  static void enter(const QString& whole, const QString& den, const QString& num) {
    for (const QString* part : {&whole, &den, &num}) {
      pressKey(Qt::Key_Backspace);
      typeText(*part);
      pressKey(Qt::Key_Return);
    }
  }
  void enterWrong() {
    enter(QString::number(answer().whole + 1), partText(answer().den), partText(answer().num));
  }
  void enterRight() {
    enter(partText(answer().whole), partText(answer().den), partText(answer().num));
  }

 private slots:
  // The picture is named for what it shows: the mascot, the cross after a
  // wrong answer, the mascot again once the learner types, the tick after
  // a right one.
  void pictureNameFollowsThePicture() {
    QCOMPARE(pictureName(), u("マスコット"));
    clickButton("startButton");
    enterWrong();
    QCOMPARE(pictureColour(form()), kWrongColour);
    QCOMPARE(pictureName(), u("ばつ"));
    pressKey(Qt::Key_Backspace);
    QCOMPARE(pictureColour(form()), kMascotColour);
    QCOMPARE(pictureName(), u("マスコット"));
    enterRight();
    QCOMPARE(pictureColour(form()), kCorrectColour);
    QCOMPARE(pictureName(), u("まる"));
  }

  // A picture that cannot be loaded leaves the picture, and its name, as
  // they were.
  void missingPictureKeepsItsName() {
    QVERIFY(MediaDir::removeFile("batu1.bmp"));
    clickButton("startButton");
    enterWrong();
    QCOMPARE(w_->dialogs.errors, QStringList{errorText("batu1.bmp")});
    QCOMPARE(pictureColour(form()), kMascotColour);
    QCOMPARE(pictureName(), u("マスコット"));
  }

  // The message line is the status bar named "メッセージ", and reads the
  // message it shows.
  void messageLineIsTheStatus() {
    QAccessibleInterface* line =
        QAccessible::queryAccessibleInterface(lineEditNamed(form(), "messageLine"));
    QCOMPARE(line->role(), QAccessible::StatusBar);
    QCOMPARE(line->text(QAccessible::Name), u("メッセージ"));
    QCOMPARE(line->text(QAccessible::Description), u("コンピュータからのメッセージ"));
    QVERIFY(line->state().readOnly);
    QAccessibleTextInterface* text = line->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->text(0, text->characterCount()), u("問題を選んでｽﾀｰﾄﾎﾞﾀﾝ！"));

    clickButton("startButton");
    enterWrong();
    QCOMPARE(text->text(0, text->characterCount()), u("ちがうよ！"));
    QCOMPARE(line->text(QAccessible::Value), u("ちがうよ！"));
    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), u("ちがうよ！"));
    QCOMPARE(end, 5);
  }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
