// SPDX-License-Identifier: GPL-3.0-or-later
// The answer boxes under real keys from an X server: the test builds the real
// main window in this process on the xcb platform and types into it with
// xdotool, whose XTEST key events go through the server as a keyboard's do.
// A held key is repeated by the server itself, and arrives the way it does on
// a learner's desktop. Started by real_keys_test.sh, which brings up Xvfb.

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

#include "window_fixture.h"
#include "xdotool_keys.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

constexpr int kHoldSeconds = 2;  // how long Enter is held down

// The main window's class, as the fixture holds it.
using MainWindowClass = decltype(WindowFixture::form)::element_type;

// What reaches the window from the X server: the Return key's presses and
// releases, and how many of them Qt marked as repeats.
class KeyLog final : public XdotoolKeys {
 public:
  struct Counts {
    int returnPresses = 0;
    int returnPressesMarked = 0;
    int returnReleases = 0;
    int returnReleasesMarked = 0;
  };
  Counts counts;

 protected:
  void keyEvent(QEvent::Type type, const QKeyEvent& key) override {
    if (key.key() == Qt::Key_Return) {
      const bool press = type == QEvent::KeyPress;
      ++(press ? counts.returnPresses : counts.returnReleases);
      if (key.isAutoRepeat()) ++(press ? counts.returnPressesMarked : counts.returnReleasesMarked);
    }
  }
};

// The message line's judgements, as the learner sees them come.
struct Judgements {
  int right = 0;
  int wrong = 0;
  int simplify = 0;
  QString lastMessage;
  int total() const { return right + wrong + simplify; }
};

QStringList Digits(int value) { return digitKeys(partText(value)); }

}  // namespace

class RealKeysTest : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<WindowFixture> w_;
  KeyLog keys_;
  Judgements judgements_;
  QLineEdit* wholeBox_ = nullptr;
  QLineEdit* numeratorBox_ = nullptr;

  // What the test reads of the window and the practice, in one place.
  Practice& practice() { return w_->form->practice(); }
  const Answer& answer() { return practice().current().answer; }
  int problemNumber() { return practice().state().problemNo; }
  int rate() { return practice().state().ratePercent; }
  void start() { practice().start(); }
  // The entry boxes are the ones the window puts the focus into.
  void findEntryBoxes() {
    w_->form->focusEntryBox(EntryBox::Numerator);
    numeratorBox_ = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    w_->form->focusEntryBox(EntryBox::Whole);
    wholeBox_ = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  }

  // Every text that any box of the window takes: judgements and the
  // messages after them only ever go to the message line.
  void watchMessages() {
    for (QLineEdit* box : w_->form->findChildren<QLineEdit*>()) {
      connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text == u("せいかいです！！")) {
          ++judgements_.right;
        } else if (text == u("ちがうよ！")) {
          ++judgements_.wrong;
        } else if (text == u("もっとかんたんにできます")) {
          ++judgements_.simplify;
        } else if (text != u("分子のわくでﾘﾀｰﾝで判定開始") && !text.startsWith(u("おしまいです。"))) {
          return;
        }
        judgements_.lastMessage = text;
      });
    }
  }

  // Sends these xdotool commands, then the sentinel key, and waits until the
  // sentinel has come through: every key sent before it has been handled.
  bool send(const QStringList& commands) { return keys_.runThenSentinel(commands); }

  // Types a number into the box with the focus and presses enter (not held).
  static QStringList typeAndEnter(int value) {
    return QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")}
           << Digits(value) << QStringLiteral("Return");
  }

  // Whole part and Enter, denominator and Enter, numerator: the whole answer
  // but its last Enter.
  bool typeAllButTheLastEnter(int whole, int den, int num) {
    QStringList numerator{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")};
    numerator << Digits(num);
    return send(typeAndEnter(whole)) && send(typeAndEnter(den)) &&
           (Digits(num).isEmpty() || send(numerator));
  }

  // Enter pressed, held while the server repeats it, and released.
  bool holdEnter() {
    return send({QStringLiteral("keydown"), QStringLiteral("Return"), QStringLiteral("sleep"),
                 QString::number(kHoldSeconds), QStringLiteral("keyup"), QStringLiteral("Return")});
  }

  void report(const char* what) {
    const KeyLog::Counts& k = keys_.counts;
    const Judgements& j = judgements_;
    std::printf(
        "%s: Return %d presses (%d marked as repeats by Qt), %d releases (%d marked); "
        "judged %d times (%d right, %d wrong, %d simplify); problem %d, rate %d\n",
        what, k.returnPresses, k.returnPressesMarked, k.returnReleases, k.returnReleasesMarked,
        j.total(), j.right, j.wrong, j.simplify, problemNumber(), rate());
    std::fflush(stdout);
  }

  // A held Enter must have been repeated into the next problem's numerator
  // box: else the test could not have caught a second judgement.
  void verifyTheRepeatsReachedTheNumeratorBox() {
    QVERIFY2(keys_.counts.returnPresses >= 6, "the X server did not repeat the held Enter");
    QCOMPARE(QApplication::focusWidget(), numeratorBox_);
  }

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    qApp->installEventFilter(&keys_);
  }

  void init() {
    w_ = std::make_unique<WindowFixture>();
    // With no window manager the window is not made active on showing.
    w_->form = std::make_unique<MainWindowClass>(w_->dialogs);
    w_->form->show();
    w_->form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w_->form.get()));
    findEntryBoxes();
    QVERIFY(numeratorBox_ != nullptr && wholeBox_ != nullptr && numeratorBox_ != wholeBox_);
    watchMessages();
    keys_.counts = {};
    judgements_ = {};
  }
  void cleanup() { w_.reset(); }

  // Right answer, Enter held: judged once, the next problem comes and the
  // repeats run through its empty boxes without a judgement.
  void heldEnterOnARightAnswer() {
    start();
    const Answer a = answer();
    QVERIFY(typeAllButTheLastEnter(a.whole, a.den, a.num));
    QCOMPARE(QApplication::focusWidget(), numeratorBox_);
    QVERIFY(holdEnter());
    report("held Enter on a right answer");
    QCOMPARE(judgements_.right, 1);
    QCOMPARE(judgements_.total(), 1);
    QCOMPARE(problemNumber(), 2);
    QCOMPARE(rate(), 100);
    verifyTheRepeatsReachedTheNumeratorBox();
  }

  // Wrong answer, Enter held: judged wrong once; the repeats run through the
  // boxes again but judge nothing.
  void heldEnterOnAWrongAnswer() {
    start();
    const Answer a = answer();
    QVERIFY(typeAllButTheLastEnter(a.whole + 1, a.den, a.num));
    QVERIFY(holdEnter());
    report("held Enter on a wrong answer");
    QCOMPARE(judgements_.wrong, 1);
    QCOMPARE(judgements_.total(), 1);
    QCOMPARE(problemNumber(), 1);
    QCOMPARE(rate(), 0);
    verifyTheRepeatsReachedTheNumeratorBox();
  }

  // Right answer to the last problem, Enter held: the run ends once; the
  // repeats in the numerator box bring back the standing prompt.
  void heldEnterAtTheEndOfARun() {
    w_->dialogs.replies.push_back(u("1"));
    QTest::mouseClick(w_->form->findChild<QCheckBox*>(), Qt::LeftButton);  // a count of 1
    QCOMPARE(practice().state().problemLimit, 1);
    start();
    const Answer a = answer();
    QVERIFY(typeAllButTheLastEnter(a.whole, a.den, a.num));
    QVERIFY(holdEnter());
    report("held Enter at the end of a run");
    QCOMPARE(judgements_.right, 1);
    QCOMPARE(judgements_.total(), 1);
    QVERIFY2(keys_.counts.returnPresses >= 6, "the X server did not repeat the held Enter");
    QCOMPARE(judgements_.lastMessage, u("分子のわくでﾘﾀｰﾝで判定開始"));
    QCOMPARE(QApplication::focusWidget(), numeratorBox_);
    // The real release at the end lets a further Enter judge the same entry.
    QVERIFY(send({QStringLiteral("key"), QStringLiteral("Return")}));
    QCOMPARE(judgements_.right, 2);
    QVERIFY(judgements_.lastMessage.startsWith(u("おしまいです。")));
  }

  // Clicked into the numerator box, "3" typed and Enter pressed: the release
  // of "3" lets that Enter be judged.
  void digitThenEnterInTheNumeratorBox() {
    start();
    const QPoint centre = numeratorBox_->mapToGlobal(numeratorBox_->rect().center());
    QVERIFY(send({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                  QString::number(centre.x()), QString::number(centre.y()),
                  QStringLiteral("click"), QStringLiteral("1")}));
    QCOMPARE(QApplication::focusWidget(), numeratorBox_);
    QVERIFY(send({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"),
                  QStringLiteral("3"), QStringLiteral("Return")}));
    report("3 and Enter in the numerator box");
    QCOMPARE(judgements_.total(), 1);
    QCOMPARE(keys_.counts.returnPresses, 1);
  }

  // Enter pressed and released again and again, not held: every release is
  // real, also one followed soon by a press of Enter. The answer is judged
  // right once; then Enter, Enter, Enter through the next problem's empty
  // boxes judges once more.
  void enterPressedTimeAfterTime() {
    start();
    const Answer a = answer();
    QVERIFY(typeAllButTheLastEnter(a.whole, a.den, a.num));
    QVERIFY(send({QStringLiteral("key"), QStringLiteral("Return")}));
    QCOMPARE(judgements_.right, 1);
    QCOMPARE(problemNumber(), 2);
    QCOMPARE(QApplication::focusWidget(), wholeBox_);
    // Enter, Enter, Enter through the new problem's empty boxes: the release
    // of the second lands in the numerator box, so the third is judged.
    QVERIFY(send({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"),
                  QStringLiteral("Return"), QStringLiteral("Return"), QStringLiteral("Return")}));
    report("an answer typed, then three Enters");
    QCOMPARE(judgements_.total(), 2);
  }
};

QTEST_MAIN(RealKeysTest)
#include "real_keys_test.moc"
