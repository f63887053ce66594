// SPDX-License-Identifier: GPL-3.0-or-later
// Tab in the answer boxes only moves the focus: after feedback it leaves the
// picture, the message and the sound as they are, where any other key brings
// back the mascot and the standing prompt.

#include "window_fixture.h"

using namespace tavik;
using namespace tavik::testing;

class TabKeyTest : public WindowTest {
  Q_OBJECT
 private slots:
  void tabIsNoKeyForTheAnswerBoxes_data() {
    QTest::addColumn<int>("from");  // EntryBox
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::newRow("Tab from the whole part")
        << int(EntryBox::Whole) << int(Qt::Key_Tab) << u("entryDenominatorBox");
    QTest::newRow("Tab from the denominator")
        << int(EntryBox::Denominator) << int(Qt::Key_Tab) << u("entryNumeratorBox");
    QTest::newRow("Shift+Tab from the numerator")
        << int(EntryBox::Numerator) << int(Qt::Key_Backtab) << u("entryDenominatorBox");
    QTest::newRow("Shift+Tab from the denominator")
        << int(EntryBox::Denominator) << int(Qt::Key_Backtab) << u("entryWholeBox");
  }

  void tabIsNoKeyForTheAnswerBoxes() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    clickButton("startButton");
    const Answer a = answer();
    typeAnswer3(QString::number(a.whole + 1), partText(a.den), partText(a.num));
    QCOMPARE(boxText("messageLine"), u("ちがうよ！"));
    QCOMPARE(pictureColour(form()), kWrongColour);
    form().focusEntryBox(static_cast<EntryBox>(from));

    // The key alone, press and release as the box gets them. (On a keyboard
    // Shift+Tab begins with Shift's own press, which moves the focus back by
    // the answer boxes' rule before the Tab comes.)
    const auto modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, key, modifiers);
      QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
    QCOMPARE(focusName(), to);
    QCOMPARE(boxText("messageLine"), u("ちがうよ！"));
    QCOMPARE(pictureColour(form()), kWrongColour);
    QCOMPARE(sound(), u("batu1.wav"));

    // Any other key is a key press for the boxes: the mascot comes back.
    form().focusEntryBox(EntryBox::Whole);
    pressKey(Qt::Key_Right);
    QCOMPARE(boxText("messageLine"), u("分子のわくでﾘﾀｰﾝで判定開始"));
    QCOMPARE(pictureColour(form()), kMascotColour);
    QVERIFY(w_->dialogs.errors.isEmpty());
  }
};

QTEST_MAIN(TabKeyTest)
#include "tab_key_test.moc"
