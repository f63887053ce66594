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
Typed Correct(const Answer& a) { return {Part(a.Whole), Part(a.Den), Part(a.Num)}; }
// A wrong whole part.
Typed Wrong(const Answer& a) { return {QString::number(a.Whole + 1), Part(a.Den), Part(a.Num)}; }
// The right value, not in simplest form.
Typed NotSimplest(const Answer& a) {
  if (a.Num == 0) return {QString(), QStringLiteral("1"), QString::number(a.Whole)};
  return {Part(a.Whole), QString::number(2 * a.Den), QString::number(2 * a.Num)};
}

}  // namespace

class PracticeRunTest : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<WindowFixture> w_;
  const TForm1& form() const { return *w_->form; }
  QString text(const char* box) const { return Box(form(), box)->text(); }
  const Answer& answer() const { return w_->form->practice().records().answer; }
  QString sound() const { return Find<MediaPlayer>(form(), "MediaPlayer1")->fileName(); }
  void click(const char* name) { QTest::mouseClick(Find(form(), name), Qt::LeftButton); }

  // Types into the three boxes from the whole-part box on, Enter after each.
  // Each box comes with its old text selected, so Backspace empties it.
  static void Enter(const Typed& t) {
    for (const QString* part : {&t.whole, &t.den, &t.num}) {
      Press(Qt::Key_Backspace);
      Type(*part);
      Press(Qt::Key_Return);
    }
  }

  void chooseLimit(const char* reply) {
    w_->dialogs.replies.push_back(QString::fromLatin1(reply));
    click("CheckBox1");
  }

 private slots:
  void init() {
    w_ = std::make_unique<WindowFixture>();
    QVERIFY(w_->Open());
  }
  void cleanup() { w_.reset(); }

  // Three problems: a wrong answer then the right one, a not-simplest answer
  // then the simplest, and a right answer that ends the run.
  void shortRun() {
    chooseLimit("3");
    QCOMPARE(w_->dialogs.asked.size(), std::size_t{1});
    QCOMPARE(w_->dialogs.asked[0].title, U("問題数を決めます"));
    QCOMPARE(w_->dialogs.asked[0].prompt, U("何問やりますか？"));
    QCOMPARE(w_->dialogs.asked[0].text, U("10"));
    QCOMPARE(text("Edit17"), U("3"));

    click("Button1");
    QCOMPARE(text("Edit15"), U("1"));
    QCOMPARE(text("Edit16"), U("0"));
    QCOMPARE(text("Edit11"), U("分子のわくでﾘﾀｰﾝで判定開始"));
    QCOMPARE(TextColour(*Box(form(), "Edit11")), kTeal);
    QCOMPARE(text("Edit10"), U("＋"));
    QCOMPARE(FocusName(), U("Edit7"));

    // Problem 1: wrong.
    const Typed wrong = Wrong(answer());
    Enter(wrong);
    QCOMPARE(text("Edit11"), U("ちがうよ！"));
    QCOMPARE(PictureColour(form()), kWrongColour);
    QCOMPARE(sound(), U("batu1.wav"));
    QCOMPARE(text("Edit16"), U("0"));
    QCOMPARE(FocusName(), U("Edit7"));
    // The learner's texts stay, and the whole part comes back selected.
    QCOMPARE(text("Edit7"), wrong.whole);
    QCOMPARE(text("Edit9"), wrong.num);
    QCOMPARE(Box(form(), "Edit7")->selectedText(), wrong.whole);

    // Typing again brings back the mascot and the standing prompt.
    Press(Qt::Key_Backspace);
    QCOMPARE(PictureColour(form()), kMascotColour);
    QCOMPARE(text("Edit11"), U("分子のわくでﾘﾀｰﾝで判定開始"));
    Enter(Correct(answer()));
    QCOMPARE(text("Edit11"), U("せいかいです！！"));
    QCOMPARE(PictureColour(form()), kCorrectColour);
    QCOMPARE(sound(), U("maru1.wav"));
    QCOMPARE(text("Edit15"), U("2"));
    QCOMPARE(text("Edit16"), U("0"));  // the first problem did not count
    QCOMPARE(text("Edit7"), QString());
    QCOMPARE(FocusName(), U("Edit7"));

    // Problem 2: right in value, not in simplest form; then simplest.
    Enter(NotSimplest(answer()));
    QCOMPARE(text("Edit11"), U("もっとかんたんにできます"));
    // No picture and no sound of its own: typing had brought back the mascot.
    QCOMPARE(PictureColour(form()), kMascotColour);
    QCOMPARE(sound(), U("p.wav"));
    QCOMPARE(text("Edit15"), U("2"));
    QCOMPARE(FocusName(), U("Edit7"));
    // The next key resets the prompt all the same.
    Press(Qt::Key_Backspace);
    QCOMPARE(text("Edit11"), U("分子のわくでﾘﾀｰﾝで判定開始"));
    Enter(Correct(answer()));
    QCOMPARE(text("Edit15"), U("3"));
    QCOMPARE(text("Edit16"), U("50"));  // still a first-try success

    // Problem 3: right at once, the last one.
    const Typed last = Correct(answer());
    Enter(last);
    QCOMPARE(text("Edit11"), U("おしまいです。") + U("66") + U("点でした。"));
    QCOMPARE(TextColour(*Box(form(), "Edit11")), kRed);
    // The boxes keep what they show, and the focus stays in the numerator box.
    QCOMPARE(text("Edit15"), U("3"));
    QCOMPARE(text("Edit16"), U("50"));
    QCOMPARE(text("Edit7"), last.whole);
    QCOMPARE(text("Edit8"), last.den);
    QCOMPARE(FocusName(), U("Edit9"));

    // A new run starts over in teal.
    click("Button1");
    QCOMPARE(text("Edit15"), U("1"));
    QCOMPARE(TextColour(*Box(form(), "Edit11")), kTeal);
  }

  void revealAnswer() {
    click("Button1");
    const Answer shown = answer();
    click("Button2");
    QCOMPARE(text("Edit12"), shown.Whole != 0 || shown.Num == 0 ? QString::number(shown.Whole)
                                                                 : QString());
    QCOMPARE(text("Edit13"), Part(shown.Den));
    QCOMPARE(text("Edit14"), Part(shown.Num));
    QCOMPARE(Find<QPushButton>(form(), "Button2")->text(), U("次の問題"));
    QCOMPARE(Find(form(), "Button2")->toolTip(), U("次の問題をやる"));
    QCOMPARE(text("Edit11"), U("分子のわくでﾘﾀｰﾝで判定開始"));
    QCOMPARE(PictureColour(form()), kMascotColour);
    QCOMPARE(text("Edit15"), U("1"));

    // Typed in after the reveal, the answer is right but does not count.
    QTest::mouseClick(Box(form(), "Edit7"), Qt::LeftButton);
    Enter(Correct(shown));
    QCOMPARE(text("Edit11"), U("せいかいです！！"));
    QCOMPARE(text("Edit15"), U("2"));
    QCOMPARE(text("Edit16"), U("0"));
    QCOMPARE(Find<QPushButton>(form(), "Button2")->text(), U("答を見る"));

    // Revealed again, then on to the next problem with Button2.
    click("Button2");
    click("Button2");
    QCOMPARE(text("Edit15"), U("3"));
    QCOMPARE(Find<QPushButton>(form(), "Button2")->text(), U("答を見る"));
    QCOMPARE(Find(form(), "Button2")->toolTip(), U("正解を右のわくに出す"));
    for (const char* box : {"Edit12", "Edit13", "Edit14"}) {
      QCOMPARE(text(box), QString());
      QCOMPARE(Background(*Box(form(), box)), kSilverBox);
    }
  }

  void revealingTheLastAnswerEndsTheRun() {
    chooseLimit("1");
    click("Button1");
    click("Button2");
    QCOMPARE(text("Edit11"), U("おしまいです。") + U("0") + U("点でした。"));
    QCOMPARE(TextColour(*Box(form(), "Edit11")), kRed);
    QCOMPARE(Find<QPushButton>(form(), "Button2")->text(), U("答を見る"));
    // The next click of Button2 poses a new problem.
    click("Button2");
    QCOMPARE(text("Edit15"), U("2"));
  }

  void button2DoesNothingBeforeTheFirstStart() {
    click("Button2");
    QCOMPARE(text("Edit12"), QString());
    QCOMPARE(text("Edit15"), QString());
    QCOMPARE(text("Edit11"), U("問題を選んでｽﾀｰﾄﾎﾞﾀﾝ！"));
  }

  void problemCount_data() {
    QTest::addColumn<QList<std::optional<QString>>>("replies");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("errors");
    using Replies = QList<std::optional<QString>>;
    QTest::newRow("cancelled") << Replies{std::nullopt} << U("10") << QStringList();
    QTest::newRow("above 100") << Replies{U("150")} << U("100") << QStringList();
    QTest::newRow("zero") << Replies{U("0")} << U("0") << QStringList();
    QTest::newRow("not a number")
        << Replies{U("abc")} << U("100")
        << QStringList{U("'%s' is not a valid integer value").replace(QStringLiteral("%s"), U("abc")) + U(".")};
  }
  void problemCount() {
    QFETCH(QList<std::optional<QString>>, replies);
    QFETCH(QString, shown);
    QFETCH(QStringList, errors);
    for (const auto& reply : replies) w_->dialogs.replies.push_back(reply);
    click("CheckBox1");
    QCOMPARE(text("Edit17"), shown);
    QCOMPARE(w_->dialogs.errors, errors);
  }

  void secondClickRestoresTheHundred() {
    chooseLimit("5");
    QCOMPARE(text("Edit17"), U("5"));
    click("CheckBox1");
    QCOMPARE(text("Edit17"), U("100"));
    QCOMPARE(w_->dialogs.asked.size(), std::size_t{1});
    QCOMPARE(FocusName(), U("Edit7"));
  }

  // The print button reaches the worksheet printer: its first box asks, and
  // answering it with Escape ends the click with a fresh practice run.
  void printButtonDeclinedStartsAfresh() {
    click("Button1");
    Enter(Correct(answer()));
    Enter(Correct(answer()));
    QCOMPARE(text("Edit15"), U("3"));

    QString boxTitle;
    QString boxText;
    QElapsedTimer waited;
    waited.start();
    // Answers the box once it is up; gives up (and fails below) after 5 s.
    std::function<void()> answerBox = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box != nullptr) {
        boxTitle = box->windowTitle();
        boxText = box->text();
        QTest::keyClick(box, Qt::Key_Escape);
      } else if (waited.elapsed() < 5000) {
        QTimer::singleShot(10, answerBox);
      }
    };
    QTimer::singleShot(0, answerBox);
    click("BitBtn1");

    QCOMPARE(boxTitle, U("情報"));
    QVERIFY(boxText.startsWith(U("このボタンは、問題を印刷するボタンです。")));
    const PracticeState& state = w_->form->practice().state();
    QVERIFY(!state.Printing);
    QCOMPARE(state.ProblemNo, 1);
    QCOMPARE(text("Edit15"), U("1"));
    QCOMPARE(text("Edit11"), U("分子のわくでﾘﾀｰﾝで判定開始"));
    // The window takes the keyboard back from the closed box into Edit7.
    QCOMPARE(form().focusWidget(), Find(form(), "Edit7"));
  }

  // Kind, whole parts and level come from the radio groups at the start.
  void radioGroupsChooseTheProblems() {
    const auto items = [this](const char* group) {
      return Find(form(), group)->findChildren<QRadioButton*>();
    };
    // A click on an item's round button.
    const auto choose = [](QRadioButton* item) {
      QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
    };
    choose(items("RadioGroup1").at(6));  // Reduce
    choose(items("RadioGroup2").at(1));
    choose(items("RadioGroup3").at(1));
    QVERIFY(items("RadioGroup1").at(6)->isChecked());
    click("Button1");
    const PracticeState& state = w_->form->practice().state();
    QCOMPARE(state.Kind, ProblemKind::Reduce);
    QCOMPARE(state.WithWhole, 1);
    QCOMPARE(state.Level, 1);
    // A Reduce problem: no operator and no second operand.
    QCOMPARE(text("Edit10"), QString());
    for (const char* box : {"Edit10", "Edit4", "Edit5", "Edit6"}) {
      QCOMPARE(text(box), QString());
      QCOMPARE(Background(*Box(form(), box)), kSilverBox);
    }
    QVERIFY(!text("Edit2").isEmpty());
    QVERIFY(!text("Edit3").isEmpty());
  }
};

QTEST_MAIN(PracticeRunTest)
#include "practice_run_test.moc"
