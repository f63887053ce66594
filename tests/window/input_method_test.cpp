// SPDX-License-Identifier: GPL-3.0-or-later
// The answer boxes and the problem-count box with a real input method on the
// desktop: the real main window and its real input box, on the xcb platform,
// typed into with xdotool (XTEST) while fcitx5 or IBus with Mozc runs, on in
// hiragana mode or off. Started by input_method_test.sh, which brings up the
// session and tells the expected state in TAVIK_INPUT_METHOD_STATE.
//
// A box of the window's own that takes input methods, the probe, shows that
// the input method is really in the state asked for, before and after: a
// test that passed with no input method at work would prove nothing, and a
// window that switched the learner's input method off would be wrong too.

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "window/dialogs.h"
#include "window_fixture.h"
#include "xdotool_keys.h"

using namespace tavik;
using namespace tavik::testing;

class InputMethodTest : public QObject {
  Q_OBJECT
 private:
  DataHome data_;
  MediaDir media_;
  QtDialogs dialogs_;
  std::unique_ptr<MainWindow> form_;
  QLineEdit* probe_ = nullptr;
  XdotoolKeys keys_;
  bool inputMethodOn_ = false;
  int right_ = 0;  // "せいかいです！！" shown

  Practice& practice() { return form_->practice(); }

  // Sends these keys, then the sentinel, and waits until the sentinel has
  // come through.
  bool send(const QStringList& keys, int deliveryTimeoutMs = kDeliveryTimeoutMs) {
    return keys_.typeKeys(keys, deliveryTimeoutMs);
  }

  // A window that Qt has made active may not have the X server's keyboard
  // focus yet: the window manager gives it a moment later, and a key sent
  // while the focus moves may be lost on the way through the input method.
  // Sentinels are sent until one comes to this window.
  bool keysGoTo(const QWidget& window) {
    QDeadlineTimer deadline(kDeliveryTimeoutMs);
    do {
      const bool arrived = send({}, 2000);
      if (arrived && keys_.lastWindow() == window.windowHandle()) return true;
    } while (!deadline.hasExpired());
    return false;
  }

  // "a" and Enter typed into the probe: "あ" with Mozc on in hiragana mode,
  // "a" with the input method off. An input method takes a moment to join a
  // window that has just come up (its input context is made over D-Bus);
  // keys that come before go past it, so with the input method on the probe
  // is typed into again until Mozc has it, for up to half a minute.
  bool probeShows(const char* when) {
    const QString expected = inputMethodOn_ ? u("あ") : u("a");
    QDeadlineTimer deadline(30000);
    do {
      probe_->clear();
      probe_->setFocus(Qt::OtherFocusReason);
      if (!send({QStringLiteral("a"), QStringLiteral("Return")})) break;
      QDeadlineTimer settle(2000);
      while (probe_->text() != expected && !settle.hasExpired()) QTest::qWait(20);
    } while (probe_->text() != expected && inputMethodOn_ && !deadline.hasExpired());
    std::printf("probe %s: \"%s\"\n", when, qPrintable(probe_->text()));
    std::fflush(stdout);
    return probe_->text() == expected;
  }

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QByteArray state = qgetenv("TAVIK_INPUT_METHOD_STATE");
    QVERIFY2(state == "on" || state == "off", "TAVIK_INPUT_METHOD_STATE is on or off");
    inputMethodOn_ = state == "on";
    QVERIFY(!qEnvironmentVariableIsEmpty("QT_IM_MODULE"));
    qApp->installEventFilter(&keys_);
  }

  void init() {
    form_ = std::make_unique<MainWindow>(dialogs_);
    probe_ = new QLineEdit(form_.get());
    probe_->setObjectName(QStringLiteral("probe"));
    probe_->setGeometry(0, 0, 80, 24);
    right_ = 0;
    for (QLineEdit* box : form_->findChildren<QLineEdit*>()) {
      connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text == u("せいかいです！！")) ++right_;
      });
    }
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QVERIFY(keysGoTo(*form_));
  }
  void cleanup() { form_.reset(); }

  // A right answer typed as a learner does, digits and Enter: each Enter moves
  // on at once, the last one judges, and the next problem comes.
  void rightAnswerThroughEnter() {
    QVERIFY2(probeShows("before"), "the input method is not in the state asked for");
    practice().start();
    const Answer a = practice().current().answer;
    QVERIFY(send(digitKeys(partText(a.whole)) << QStringLiteral("Return")));
    QCOMPARE(focusName(), QStringLiteral("entryDenominatorBox"));
    QVERIFY(send(digitKeys(partText(a.den)) << QStringLiteral("Return")));
    QCOMPARE(focusName(), QStringLiteral("entryNumeratorBox"));
    QVERIFY(send(digitKeys(partText(a.num))));
    // Half-width, as typed: nothing is held back in a composition.
    QCOMPARE(lineEditNamed(*form_, "entryNumeratorBox")->text(), partText(a.num));
    QVERIFY(send({QStringLiteral("Return")}));
    std::printf("answer %d %d/%d: %d judged right; problem %d, rate %d\n", a.whole, a.num, a.den,
                right_, practice().state().problemNo, practice().state().ratePercent);
    std::fflush(stdout);
    QCOMPARE(right_, 1);
    QCOMPARE(practice().state().problemNo, 2);
    QCOMPARE(practice().state().ratePercent, 100);
    // The screen as the learner sees it now, when the script asks for it.
    const QString shot = qEnvironmentVariable("TAVIK_INPUT_METHOD_SHOT");
    if (!shot.isEmpty()) {
      QTest::qWait(300);
      QVERIFY(QProcess::execute(QStringLiteral("import"),
                                {QStringLiteral("-window"), QStringLiteral("root"), shot}) == 0);
    }
    QVERIFY2(probeShows("after"), "the input method has left the state it was in");
  }

  // The count typed into the real input box: "7" and Enter make a run of 7.
  void countTypedIntoTheCountBox() {
    QVERIFY2(probeShows("before"), "the input method is not in the state asked for");
    QString typed;
    bool sent = false;
    bool opened = false;
    // The box is modal: what is typed into it is sent from inside its own
    // event loop, by a timer that watches for it. The box lives until that
    // loop ends.
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      watch.stop();
      opened = true;
      if (keysGoTo(*box)) {
        sent = send({QStringLiteral("7")});
        typed = box->textValue();
        sent = sent && send({QStringLiteral("Return")});
      }
      if (box->isVisible()) box->reject();
    });
    watch.start();
    // Clicked as the learner clicks, through the X server, so that the window
    // manager gives the box the keyboard as it does on a desktop.
    auto* check = form_->findChild<QCheckBox*>(QStringLiteral("chooseCountBox"));
    const QPoint centre = check->mapToGlobal(check->rect().center());
    QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                     QString::number(centre.x()), QString::number(centre.y()),
                     QStringLiteral("click"), QStringLiteral("1")}));
    TAVIK_TRY_VERIFY(opened && QApplication::activeModalWidget() == nullptr, kDeliveryTimeoutMs);
    std::printf("count box: \"%s\" typed; count %d\n", qPrintable(typed),
                practice().state().problemLimit);
    std::fflush(stdout);
    QVERIFY(sent);
    QCOMPARE(typed, QStringLiteral("7"));
    QCOMPARE(practice().state().problemLimit, 7);
    QVERIFY2(probeShows("after"), "the input method has left the state it was in");
  }
};

QTEST_MAIN(InputMethodTest)
#include "input_method_test.moc"
