// How a problem and its answer show in the boxes: numbers on the window
// colour, absent parts as empty silver boxes, and a single "0" for a number
// that is 0 altogether.

#include <QPushButton>

#include "window_fixture.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

const QColor kSilverBox{0xC0, 0xC0, 0xC0};
const QColor kWhiteBox{0xFF, 0xFF, 0xFF};

// What one box should show: its text, and silver or the window colour.
struct Shown {
  QString text;
  bool silver;
};
Shown N(int value) { return {QString::number(value), false}; }
const Shown kAbsent{QString(), true};

}  // namespace

Q_DECLARE_METATYPE(Problem)
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(ProblemKind)
Q_DECLARE_METATYPE(Shown)

class DisplayTest : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<WindowFixture> w_;
  TForm1& form() { return *w_->form; }

  void expect(const char* name, const Shown& shown) {
    const QLineEdit* box = Box(form(), name);
    QVERIFY2(box->text() == shown.text, qPrintable(QString::fromLatin1(name) + QStringLiteral(": ") + box->text()));
    const QColor expected = shown.silver ? kSilverBox : QApplication::palette().color(QPalette::Base);
    QVERIFY2(Background(*box) == expected, name);
  }

 private slots:
  void init() {
    w_ = std::make_unique<WindowFixture>();
    QVERIFY(w_->Open());
  }
  void cleanup() { w_.reset(); }

  void problem_data() {
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<ProblemKind>("kind");
    QTest::addColumn<QList<Shown>>("first");   // Edit1 (whole), Edit3 (num), Edit2 (den)
    QTest::addColumn<QList<Shown>>("second");  // Edit4, Edit6, Edit5
    using L = QList<Shown>;
    QTest::newRow("5/7 + 4/7") << Problem{0, 7, 5, 0, 7, 4} << ProblemKind::SameDenAdd
                               << L{kAbsent, N(5), N(7)} << L{kAbsent, N(4), N(7)};
    QTest::newRow("zero whole part with whole parts on")
        << Problem{0, 3, 2, 1, 4, 1} << ProblemKind::DiffDenAdd << L{kAbsent, N(2), N(3)}
        << L{N(1), N(1), N(4)};
    QTest::newRow("whole numbers") << Problem{2, 0, 0, 0, 5, 3} << ProblemKind::Multiply
                                   << L{N(2), kAbsent, kAbsent} << L{kAbsent, N(3), N(5)};
    QTest::newRow("first operand 0") << Problem{0, 0, 0, 0, 3, 1} << ProblemKind::Divide
                                     << L{N(0), kAbsent, kAbsent} << L{kAbsent, N(1), N(3)};
    QTest::newRow("second operand 0") << Problem{1, 3, 1, 0, 0, 0} << ProblemKind::SameDenSub
                                      << L{N(1), N(1), N(3)} << L{N(0), kAbsent, kAbsent};
    QTest::newRow("reduce 6/8") << Problem{0, 8, 6, 0, 0, 0} << ProblemKind::Reduce
                                << L{kAbsent, N(6), N(8)} << L{kAbsent, kAbsent, kAbsent};
  }
  void problem() {
    QFETCH(Problem, problem);
    QFETCH(ProblemKind, kind);
    QFETCH(QList<Shown>, first);
    QFETCH(QList<Shown>, second);
    // Whatever was on show before: an answer, typed entries, "次の問題".
    form().ShowAnswer({3, 4, 1});
    Box(form(), "Edit9")->setText(QStringLiteral("7"));
    form().SetButton2("x", "y");

    form().ShowProblem({problem, OperatorSignOf(kind), kind, 12, 75});
    expect("Edit1", first[0]);
    expect("Edit3", first[1]);
    expect("Edit2", first[2]);
    expect("Edit4", second[0]);
    expect("Edit6", second[1]);
    expect("Edit5", second[2]);
    const bool reduce = kind == ProblemKind::Reduce;
    QCOMPARE(Box(form(), "Edit10")->text(), QString::fromUtf8(OperatorSignOf(kind).data(), static_cast<qsizetype>(OperatorSignOf(kind).size())));
    QCOMPARE(Background(*Box(form(), "Edit10")), reduce ? kSilverBox : kWhiteBox);
    for (const char* name : {"Edit12", "Edit13", "Edit14"}) expect(name, kAbsent);
    for (const char* name : {"Edit7", "Edit8", "Edit9"}) QCOMPARE(Box(form(), name)->text(), QString());
    QCOMPARE(Box(form(), "Edit15")->text(), U("12"));
    QCOMPARE(Box(form(), "Edit16")->text(), U("75"));
    QCOMPARE(Find<QPushButton>(form(), "Button2")->text(), U("答を見る"));
    QCOMPARE(Find(form(), "Button2")->toolTip(), U("正解を右のわくに出す"));
    QCOMPARE(FocusName(), U("Edit7"));
  }

  void answer_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QList<Shown>>("shown");  // Edit12 (whole), Edit14 (num), Edit13 (den)
    using L = QList<Shown>;
    QTest::newRow("1 2/7") << Answer{1, 7, 2} << L{N(1), N(2), N(7)};
    QTest::newRow("zero difference") << Answer{0, 0, 0} << L{N(0), kAbsent, kAbsent};
    QTest::newRow("reduced 3/4") << Answer{0, 4, 3} << L{kAbsent, N(3), N(4)};
    QTest::newRow("whole number") << Answer{3, 0, 0} << L{N(3), kAbsent, kAbsent};
  }
  void answer() {
    QFETCH(Answer, answer);
    QFETCH(QList<Shown>, shown);
    form().ShowProblem({Problem{0, 7, 5, 0, 7, 4}, OperatorSignOf(ProblemKind::SameDenAdd),
                        ProblemKind::SameDenAdd, 1, 0});
    form().ShowAnswer(answer);
    expect("Edit12", shown[0]);
    expect("Edit14", shown[1]);
    expect("Edit13", shown[2]);
  }

  void rateAndLimit() {
    form().ShowRate(66);
    form().ShowLimit(7);
    QCOMPARE(Box(form(), "Edit16")->text(), U("66"));
    QCOMPARE(Box(form(), "Edit17")->text(), U("7"));
  }
};

QTEST_MAIN(DisplayTest)
#include "display_test.moc"
