// SPDX-License-Identifier: GPL-3.0-or-later
// Practice runs driven only through the real widgets: clicks on the buttons,
// the check box and the radio groups, and keys typed into the answer boxes.

#include <QCheckBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "window/media_player.h"
#include "window_fixture.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

const QColor kTeal{0x00, 0x80, 0x80};
const QColor kRed{0xFF, 0x00, 0x00};
const QColor kSilverBox{0xC0, 0xC0, 0xC0};

struct Typed {
  QString whole, den, num;
};

// The expected answer as the learner writes it.
Typed correctTyping(const Answer& a) { return {partText(a.whole), partText(a.den), partText(a.num)}; }
// A wrong whole part.
Typed wrongTyping(const Answer& a) { return {QString::number(a.whole + 1), partText(a.den), partText(a.num)}; }
// The right value, not in simplest form.
Typed notSimplest(const Answer& a) {
  if (a.num == 0) return {QString(), QStringLiteral("1"), QString::number(a.whole)};
  return {partText(a.whole), QString::number(2 * a.den), QString::number(2 * a.num)};
}

}  // namespace

class PracticeRunTest : public WindowTest {
  Q_OBJECT
 private:
  // Types into the three boxes from the whole-part box on, Enter after each.
  // Each box comes with its old text selected, so Backspace empties it.
  static void enterTyped(const Typed& t) {
    for (const QString* part : {&t.whole, &t.den, &t.num}) {
      pressKey(Qt::Key_Backspace);
      typeText(*part);
      pressKey(Qt::Key_Return);
    }
  }

  void chooseLimit(const char* reply) {
    w_->dialogs.replies.push_back(QString::fromLatin1(reply));
    clickButton("chooseCountBox");
  }

 private slots:
  // Three problems: a wrong answer then the right one, a not-simplest answer
  // then the simplest, and a right answer that ends the run.
  void shortRun() {
    chooseLimit("3");
    QCOMPARE(w_->dialogs.asked.size(), std::size_t{1});
    QCOMPARE(w_->dialogs.asked[0].title, u("問題数を決めます"));
    QCOMPARE(w_->dialogs.asked[0].prompt, u("何問やりますか？"));
    QCOMPARE(w_->dialogs.asked[0].text, u("10"));
    QCOMPARE(boxText("problemCountBox"), u("3"));

    clickButton("startButton");
    QCOMPARE(boxText("problemNumberBox"), u("1"));
    QCOMPARE(boxText("rateBox"), u("0"));
    QCOMPARE(boxText("messageLine"), u("分子のわくでﾘﾀｰﾝで判定開始"));
    QCOMPARE(textColour(*lineEditNamed(form(), "messageLine")), kTeal);
    QCOMPARE(boxText("operatorBox"), u("＋"));
    QCOMPARE(focusName(), u("entryWholeBox"));

    // Problem 1: wrong.
    const Typed wrong = wrongTyping(answer());
    enterTyped(wrong);
    QCOMPARE(boxText("messageLine"), u("ちがうよ！"));
    QCOMPARE(pictureColour(form()), kWrongColour);
    QCOMPARE(sound(), u("batu1.wav"));
    QCOMPARE(boxText("rateBox"), u("0"));
    QCOMPARE(focusName(), u("entryWholeBox"));
    // The learner's texts stay, and the whole part comes back selected.
    QCOMPARE(boxText("entryWholeBox"), wrong.whole);
    QCOMPARE(boxText("entryNumeratorBox"), wrong.num);
    QCOMPARE(lineEditNamed(form(), "entryWholeBox")->selectedText(), wrong.whole);

    // Typing again brings back the mascot and the standing prompt.
    pressKey(Qt::Key_Backspace);
    QCOMPARE(pictureColour(form()), kMascotColour);
    QCOMPARE(boxText("messageLine"), u("分子のわくでﾘﾀｰﾝで判定開始"));
    enterTyped(correctTyping(answer()));
    QCOMPARE(boxText("messageLine"), u("せいかいです！！"));
    QCOMPARE(pictureColour(form()), kCorrectColour);
    QCOMPARE(sound(), u("maru1.wav"));
    QCOMPARE(boxText("problemNumberBox"), u("2"));
    QCOMPARE(boxText("rateBox"), u("0"));  // the first problem did not count
    QCOMPARE(boxText("entryWholeBox"), QString());
    QCOMPARE(focusName(), u("entryWholeBox"));

    // Problem 2: right in value, not in simplest form; then simplest.
    enterTyped(notSimplest(answer()));
    QCOMPARE(boxText("messageLine"), u("もっとかんたんにできます"));
    // No picture and no sound of its own: typing had brought back the mascot.
    QCOMPARE(pictureColour(form()), kMascotColour);
    QCOMPARE(sound(), u("p.wav"));
    QCOMPARE(boxText("problemNumberBox"), u("2"));
    QCOMPARE(focusName(), u("entryWholeBox"));
    // The next key resets the prompt all the same.
    pressKey(Qt::Key_Backspace);
    QCOMPARE(boxText("messageLine"), u("分子のわくでﾘﾀｰﾝで判定開始"));
    enterTyped(correctTyping(answer()));
    QCOMPARE(boxText("problemNumberBox"), u("3"));
    QCOMPARE(boxText("rateBox"), u("50"));  // still a first-try success

    // Problem 3: right at once, the last one.
    const Typed last = correctTyping(answer());
    enterTyped(last);
    QCOMPARE(boxText("messageLine"), u("おしまいです。") + u("66") + u("点でした。"));
    QCOMPARE(textColour(*lineEditNamed(form(), "messageLine")), kRed);
    // The boxes keep what they show, and the focus stays in the numerator box.
    QCOMPARE(boxText("problemNumberBox"), u("3"));
    QCOMPARE(boxText("rateBox"), u("50"));
    QCOMPARE(boxText("entryWholeBox"), last.whole);
    QCOMPARE(boxText("entryDenominatorBox"), last.den);
    QCOMPARE(focusName(), u("entryNumeratorBox"));

    // A new run starts over in teal.
    clickButton("startButton");
    QCOMPARE(boxText("problemNumberBox"), u("1"));
    QCOMPARE(textColour(*lineEditNamed(form(), "messageLine")), kTeal);
  }

  void revealAnswer() {
    clickButton("startButton");
    const Answer shown = answer();
    clickButton("answerButton");
    QCOMPARE(boxText("answerWholeBox"), shown.whole != 0 || shown.num == 0 ? QString::number(shown.whole)
                                                                 : QString());
    QCOMPARE(boxText("answerDenominatorBox"), partText(shown.den));
    QCOMPARE(boxText("answerNumeratorBox"), partText(shown.num));
    QCOMPARE(findControl<QPushButton>(form(), "answerButton")->text(), u("次の問題"));
    QCOMPARE(findControl(form(), "answerButton")->toolTip(), u("次の問題をやる"));
    QCOMPARE(boxText("messageLine"), u("分子のわくでﾘﾀｰﾝで判定開始"));
    QCOMPARE(pictureColour(form()), kMascotColour);
    QCOMPARE(boxText("problemNumberBox"), u("1"));

    // Typed in after the reveal, the answer is right but does not count.
    QTest::mouseClick(lineEditNamed(form(), "entryWholeBox"), Qt::LeftButton);
    enterTyped(correctTyping(shown));
    QCOMPARE(boxText("messageLine"), u("せいかいです！！"));
    QCOMPARE(boxText("problemNumberBox"), u("2"));
    QCOMPARE(boxText("rateBox"), u("0"));
    QCOMPARE(findControl<QPushButton>(form(), "answerButton")->text(), u("答を見る"));

    // Revealed again, then on to the next problem with the answer button.
    clickButton("answerButton");
    clickButton("answerButton");
    QCOMPARE(boxText("problemNumberBox"), u("3"));
    QCOMPARE(findControl<QPushButton>(form(), "answerButton")->text(), u("答を見る"));
    QCOMPARE(findControl(form(), "answerButton")->toolTip(), u("正解を右のわくに出す"));
    for (const char* box : {"answerWholeBox", "answerDenominatorBox", "answerNumeratorBox"}) {
      QCOMPARE(boxText(box), QString());
      QCOMPARE(backgroundOf(*lineEditNamed(form(), box)), kSilverBox);
    }
  }

  void revealingTheLastAnswerEndsTheRun() {
    chooseLimit("1");
    clickButton("startButton");
    clickButton("answerButton");
    QCOMPARE(boxText("messageLine"), u("おしまいです。") + u("0") + u("点でした。"));
    QCOMPARE(textColour(*lineEditNamed(form(), "messageLine")), kRed);
    QCOMPARE(findControl<QPushButton>(form(), "answerButton")->text(), u("答を見る"));
    // The next click of the answer button poses a new problem.
    clickButton("answerButton");
    QCOMPARE(boxText("problemNumberBox"), u("2"));
  }

  void button2DoesNothingBeforeTheFirstStart() {
    clickButton("answerButton");
    QCOMPARE(boxText("answerWholeBox"), QString());
    QCOMPARE(boxText("problemNumberBox"), QString());
    QCOMPARE(boxText("messageLine"), u("問題を選んでｽﾀｰﾄﾎﾞﾀﾝ！"));
  }

  void problemCount_data() {
    QTest::addColumn<QList<std::optional<QString>>>("replies");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("errors");
    using Replies = QList<std::optional<QString>>;
    QTest::newRow("cancelled") << Replies{std::nullopt} << u("10") << QStringList();
    QTest::newRow("above 100") << Replies{u("150")} << u("100") << QStringList();
    QTest::newRow("zero") << Replies{u("0")} << u("0") << QStringList();
    QTest::newRow("not a number")
        << Replies{u("abc")} << u("100")
        << QStringList{u("'%s' is not a valid integer value").replace(QStringLiteral("%s"), u("abc")) + u(".")};
  }
  void problemCount() {
    QFETCH(QList<std::optional<QString>>, replies);
    QFETCH(QString, shown);
    QFETCH(QStringList, errors);
    for (const auto& reply : replies) w_->dialogs.replies.push_back(reply);
    clickButton("chooseCountBox");
    QCOMPARE(boxText("problemCountBox"), shown);
    QCOMPARE(w_->dialogs.errors, errors);
  }

  void secondClickRestoresTheHundred() {
    chooseLimit("5");
    QCOMPARE(boxText("problemCountBox"), u("5"));
    clickButton("chooseCountBox");
    QCOMPARE(boxText("problemCountBox"), u("100"));
    QCOMPARE(w_->dialogs.asked.size(), std::size_t{1});
    QCOMPARE(focusName(), u("entryWholeBox"));
  }

  // The print button reaches the worksheet printer: its first box asks, and
  // answering it with Escape ends the click with a fresh practice run.
  void printButtonDeclinedStartsAfresh() {
    clickButton("startButton");
    enterTyped(correctTyping(answer()));
    enterTyped(correctTyping(answer()));
    QCOMPARE(boxText("problemNumberBox"), u("3"));

    QString boxTitle;
    QString shownText;
    QElapsedTimer waited;
    waited.start();
    // Answers the box once it is up; gives up (and fails below) after 5 s.
    std::function<void()> answerBox = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box != nullptr) {
        boxTitle = box->windowTitle();
        shownText = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
      } else if (waited.elapsed() < 5000) {
        QTimer::singleShot(10, answerBox);
      }
    };
    QTimer::singleShot(0, answerBox);
    clickButton("printButton");

    QCOMPARE(boxTitle, u("情報"));
    QVERIFY(shownText.startsWith(u("このボタンは、問題を印刷するボタンです。")));
    const PracticeState& state = w_->form->practice().state();
    QCOMPARE(state.problemNo, 1);
    QCOMPARE(boxText("problemNumberBox"), u("1"));
    QCOMPARE(boxText("messageLine"), u("分子のわくでﾘﾀｰﾝで判定開始"));
    // The window takes the keyboard back from the closed box into the whole-part box.
    QCOMPARE(form().focusWidget(), findControl(form(), "entryWholeBox"));
  }

  // Kind, whole parts and level come from the radio groups at the start.
  void radioGroupsChooseTheProblems() {
    const auto items = [this](const char* group) {
      return findControl(form(), group)->findChildren<QRadioButton*>();
    };
    // A click on an item's round button.
    const auto choose = [](QRadioButton* item) {
      QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
    };
    choose(items("kindGroup").at(6));  // Reduce
    choose(items("wholePartGroup").at(1));
    choose(items("levelGroup").at(1));
    QVERIFY(items("kindGroup").at(6)->isChecked());
    clickButton("startButton");
    const PracticeState& state = w_->form->practice().state();
    QCOMPARE(state.kind, ProblemKind::Reduce);
    QCOMPARE(state.withWhole, 1);
    QCOMPARE(state.level, 1);
    // A Reduce problem: no operator and no second operand.
    QCOMPARE(boxText("operatorBox"), QString());
    for (const char* box : {"operatorBox", "secondWholeBox", "secondDenominatorBox", "secondNumeratorBox"}) {
      QCOMPARE(boxText(box), QString());
      QCOMPARE(backgroundOf(*lineEditNamed(form(), box)), kSilverBox);
    }
    QVERIFY(!boxText("firstDenominatorBox").isEmpty());
    QVERIFY(!boxText("firstNumeratorBox").isEmpty());
  }
};

QTEST_MAIN(PracticeRunTest)
#include "practice_run_test.moc"
