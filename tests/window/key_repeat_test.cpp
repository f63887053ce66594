// SPDX-License-Identifier: GPL-3.0-or-later
// A held key's repeats as X11 delivers them when Qt has not marked them:
// a release and a press of the same key with one and the same time. Such a
// release must not let the numerator box judge a second time. The same
// events from the X server itself are in real_keys_test.cpp.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>

#include "window/key_repeat.h"
#include "window_fixture.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

constexpr quint32 kReturnScanCode = 36;  // X11 key codes
constexpr quint32 kThreeScanCode = 12;

struct KeyStroke {
  Qt::Key key;
  quint32 scanCode;
  quint64 time;
  bool markedAsRepeat = false;
};

std::unique_ptr<QKeyEvent> keyEvent(QEvent::Type type, const KeyStroke& stroke) {
  auto event = std::make_unique<QKeyEvent>(type, stroke.key, Qt::NoModifier, stroke.scanCode, 0,
                                           0, QString(), stroke.markedAsRepeat);
  event->setTimestamp(stroke.time);
  return event;
}

// One key event to the box with the focus, as the window system sends it.
void send(QEvent::Type type, const KeyStroke& stroke) {
  QApplication::sendEvent(QApplication::focusWidget(), keyEvent(type, stroke).get());
}

}  // namespace

Q_DECLARE_METATYPE(KeyStroke)

class KeyRepeatTest : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<WindowFixture> w_;
  int judgements_ = 0;

  // What the test reads of the window and the practice, in one place.
  Practice& practice() { return w_->form->practice(); }
  const Answer& answer() { return practice().current().answer; }
  QLineEdit* numeratorBox() {
    w_->form->focusEntryBox(EntryBox::Numerator);
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
  }

  // Judgements only ever go to the message line, whichever box that is.
  void countJudgements() {
    judgements_ = 0;
    for (QLineEdit* box : w_->form->findChildren<QLineEdit*>()) {
      connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text == u("せいかいです！！") || text == u("ちがうよ！") ||
            text == u("もっとかんたんにできます")) {
          ++judgements_;
        }
      });
    }
  }

  // The right answer typed up to the numerator, and Enter pressed there and
  // held: its repeats come as unmarked release and press pairs, 40 ms apart,
  // then the real release.
  void typeRightAnswerAndHoldEnter(int repeats) {
    const Answer a = answer();
    typeText(partText(a.whole));
    pressKey(Qt::Key_Return);
    typeText(partText(a.den));
    pressKey(Qt::Key_Return);
    typeText(partText(a.num));
    quint64 time = 5000;
    send(QEvent::KeyPress, {Qt::Key_Return, kReturnScanCode, time});
    time += 500;
    for (int i = 0; i < repeats; ++i, time += 40) {
      send(QEvent::KeyRelease, {Qt::Key_Return, kReturnScanCode, time});
      send(QEvent::KeyPress, {Qt::Key_Return, kReturnScanCode, time});
    }
    send(QEvent::KeyRelease, {Qt::Key_Return, kReturnScanCode, time + 17});
  }

 private slots:
  // The guard alone: the flag as a release sets it, and after the press
  // that follows.
  void guard_data() {
    QTest::addColumn<bool>("flagBefore");
    QTest::addColumn<KeyStroke>("released");
    QTest::addColumn<KeyStroke>("pressed");
    QTest::addColumn<bool>("counts");
    QTest::addColumn<bool>("flagAfter");
    const KeyStroke enterAt1000{Qt::Key_Return, kReturnScanCode, 1000};
    QTest::newRow("repeat: same key, same time") << false << enterAt1000 << enterAt1000 << true
                                                 << false;
    QTest::newRow("repeat while already released")
        << true << enterAt1000 << enterAt1000 << true << true;
    QTest::newRow("released, pressed again 1 ms later")
        << false << enterAt1000 << KeyStroke{Qt::Key_Return, kReturnScanCode, 1001} << true << true;
    QTest::newRow("3 released, Enter pressed at the same time")
        << false << KeyStroke{Qt::Key_3, kThreeScanCode, 1000} << enterAt1000 << true << true;
    QTest::newRow("marked as a repeat by Qt")
        << false << KeyStroke{Qt::Key_Return, kReturnScanCode, 1000, true}
        << KeyStroke{Qt::Key_Return, kReturnScanCode, 1000, true} << false << false;
    QTest::newRow("no time: made by software")
        << false << KeyStroke{Qt::Key_Return, 0, 0} << KeyStroke{Qt::Key_Return, 0, 0} << true
        << true;
  }
  void guard() {
    QFETCH(bool, flagBefore);
    QFETCH(KeyStroke, released);
    QFETCH(KeyStroke, pressed);
    QFETCH(bool, counts);
    QFETCH(bool, flagAfter);
    bool flag = flagBefore;
    KeyRepeatGuard guard(flag);
    const bool counted = guard.release(*keyEvent(QEvent::KeyRelease, released));
    QCOMPARE(counted, counts);
    if (counted) flag = true;
    guard.press(*keyEvent(QEvent::KeyPress, pressed));
    QCOMPARE(flag, flagAfter);
  }

  void init() {
    w_ = std::make_unique<WindowFixture>();
    QVERIFY(w_->openWindow());
    countJudgements();
  }
  void cleanup() { w_.reset(); }

  // Held on a right answer: judged once, and the repeats run through the
  // next problem's empty boxes without a judgement.
  void heldEnterOnARightAnswer() {
    practice().start();
    typeRightAnswerAndHoldEnter(12);
    QCOMPARE(judgements_, 1);
    QCOMPARE(practice().state().problemNo, 2);
    QCOMPARE(practice().state().ratePercent, 100);
    QCOMPARE(practice().state().firstTry, true);
  }

  // Held on the right answer to the last problem: one judgement; the
  // repeats bring back the standing prompt, and after the real release a
  // further Enter judges the same entry again.
  void heldEnterAtTheEndOfARun() {
    practice().state().problemLimit = 1;
    practice().start();
    QLineEdit* numerator = numeratorBox();
    w_->form->focusEntryBox(EntryBox::Whole);
    typeRightAnswerAndHoldEnter(5);
    QCOMPARE(judgements_, 1);
    QCOMPARE(QApplication::focusWidget(), numerator);
    QCOMPARE(practice().state().mascotShown, true);
    QCOMPARE(practice().state().numeratorKeyReleased, true);
    send(QEvent::KeyPress, {Qt::Key_Return, kReturnScanCode, 90000});
    QCOMPARE(judgements_, 2);
  }
};

QTEST_MAIN(KeyRepeatTest)
#include "key_repeat_test.moc"
