// SPDX-License-Identifier: GPL-3.0-or-later
// How a problem and its answer show in the boxes: numbers on the window
// colour, absent parts as empty silver boxes, and a single "0" for a number
// that is 0 altogether.

#include <QPushButton>

#include "window_fixture.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

// The colour of a box whose part is absent, and of the operator box when the problem is a
// reduction.
const QColor kSilverBox{0xC0, 0xC0, 0xC0};
// Used for the operator box alone; number boxes are compared with the palette's base colour
// instead.
const QColor kWhiteBox{0xFF, 0xFF, 0xFF};
// The operator box's sign for each kind, full width where it is full width.
const char* const kSigns[] = {"\uFF0B", "\uFF0D", "\uFF0B", "\uFF0D", "\u00D7", "\u00F7", ""};

// What one box should show: its text, and silver or the window colour.
struct Shown {
  QString text;
  bool silver;
};
// Gives "0" for 0, never an empty box, so each data row must itself choose kAbsent for a zero part
// that should not show.
Shown numberShown(int value) { return {QString::number(value), false}; }
// A null QString compares equal to an empty one, so this matches a box with no text.
const Shown kAbsent{QString(), true};

}  // namespace

// Lets the test data tables carry these types as columns; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Problem)
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(ProblemKind)
Q_DECLARE_METATYPE(Shown)

class DisplayTest : public WindowTest {
  Q_OBJECT
 private:
  // A failed check returns from this helper only, so the calling test still goes on to the next
  // box. The box name starts the message.
  void expect(const char* name, const Shown& shown) {
    const QLineEdit* box = lineEditNamed(form(), name);
    QVERIFY2(box->text() == shown.text, qPrintable(QString::fromLatin1(name) + QStringLiteral(": ") + box->text()));
    // Read from the palette at run time, so the check holds under a desktop theme whose base
    // colour is not white.
    const QColor expected = shown.silver ? kSilverBox : QApplication::palette().color(QPalette::Base);
    QVERIFY2(backgroundOf(*box) == expected, name);
  }

 private slots:
  void problem_data() {
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<ProblemKind>("kind");
    QTest::addColumn<QList<Shown>>("first");   // whole, numerator, denominator
    QTest::addColumn<QList<Shown>>("second");  // whole, numerator, denominator
    using L = QList<Shown>;
    // Problem lists each operand as whole, denominator, numerator, so {0, 7, 5} is 5/7; the
    // expected lists put the numerator before the denominator.
    QTest::newRow("5/7 + 4/7") << Problem{0, 7, 5, 0, 7, 4} << ProblemKind::SameDenAdd
                               << L{kAbsent, numberShown(5), numberShown(7)} << L{kAbsent, numberShown(4), numberShown(7)};
    // 2/3 + 1 1/4: the first whole part is 0 beside a fraction, so its box is empty and silver
    // rather than "0".
    QTest::newRow("zero whole part with whole parts on")
        << Problem{0, 3, 2, 1, 4, 1} << ProblemKind::DiffDenAdd << L{kAbsent, numberShown(2), numberShown(3)}
        << L{numberShown(1), numberShown(1), numberShown(4)};
    QTest::newRow("whole numbers") << Problem{2, 0, 0, 0, 5, 3} << ProblemKind::Multiply
                                   << L{numberShown(2), kAbsent, kAbsent} << L{kAbsent, numberShown(3), numberShown(5)};
    // 0 ÷ 1/3: with no whole part and no fraction, the whole box alone carries the "0".
    QTest::newRow("first operand 0") << Problem{0, 0, 0, 0, 3, 1} << ProblemKind::Divide
                                     << L{numberShown(0), kAbsent, kAbsent} << L{kAbsent, numberShown(1), numberShown(3)};
    QTest::newRow("second operand 0") << Problem{1, 3, 1, 0, 0, 0} << ProblemKind::SameDenSub
                                      << L{numberShown(1), numberShown(1), numberShown(3)} << L{numberShown(0), kAbsent, kAbsent};
    // The second operand is all zeros, as in the row above, yet shows no "0": a reduction has only
    // one operand, so the kind decides.
    QTest::newRow("reduce 6/8") << Problem{0, 8, 6, 0, 0, 0} << ProblemKind::Reduce
                                << L{kAbsent, numberShown(6), numberShown(8)} << L{kAbsent, kAbsent, kAbsent};
  }
  void problem() {
    QFETCH(Problem, problem);
    QFETCH(ProblemKind, kind);
    QFETCH(QList<Shown>, first);
    QFETCH(QList<Shown>, second);
    // Whatever was on show before: an answer, typed entries, "次の問題".
    form().showAnswer({3, 4, 1});
    // Left in place, this entry would fail the empty-box checks below.
    lineEditNamed(form(), "entryNumeratorBox")->setText(QStringLiteral("7"));
    form().setAnswerButton("x", "y");

    // The problem number 12 and the rate 75 differ, so swapped boxes would be noticed.
    form().showProblem({problem, operatorOf(kind), kind, 12, 75});
    expect("firstWholeBox", first[0]);
    expect("firstNumeratorBox", first[1]);
    expect("firstDenominatorBox", first[2]);
    expect("secondWholeBox", second[0]);
    expect("secondNumeratorBox", second[1]);
    expect("secondDenominatorBox", second[2]);
    const bool reduce = kind == ProblemKind::Reduce;
    // The sign is looked up by the kind's numeric value, so kSigns must keep the order of
    // ProblemKind.
    QCOMPARE(lineEditNamed(form(), "operatorBox")->text(), u(kSigns[static_cast<std::size_t>(kind)]));
    QCOMPARE(backgroundOf(*lineEditNamed(form(), "operatorBox")), reduce ? kSilverBox : kWhiteBox);
    for (const char* name : {"answerWholeBox", "answerDenominatorBox", "answerNumeratorBox"}) expect(name, kAbsent);
    for (const char* name : {"entryWholeBox", "entryDenominatorBox", "entryNumeratorBox"}) QCOMPARE(lineEditNamed(form(), name)->text(), QString());
    QCOMPARE(lineEditNamed(form(), "problemNumberBox")->text(), u("12"));
    QCOMPARE(lineEditNamed(form(), "rateBox")->text(), u("75"));
    QCOMPARE(findControl<QPushButton>(form(), "answerButton")->text(), u("答を見る"));
    QCOMPARE(findControl(form(), "answerButton")->toolTip(), u("正解を右のわくに出す"));
    QCOMPARE(focusName(), u("entryWholeBox"));
  }

  void answer_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QList<Shown>>("shown");  // whole, numerator, denominator
    using L = QList<Shown>;
    // Answer also runs whole, denominator, numerator: {1, 7, 2} is 1 2/7.
    QTest::newRow("1 2/7") << Answer{1, 7, 2} << L{numberShown(1), numberShown(2), numberShown(7)};
    QTest::newRow("zero difference") << Answer{0, 0, 0} << L{numberShown(0), kAbsent, kAbsent};
    QTest::newRow("reduced 3/4") << Answer{0, 4, 3} << L{kAbsent, numberShown(3), numberShown(4)};
    QTest::newRow("whole number") << Answer{3, 0, 0} << L{numberShown(3), kAbsent, kAbsent};
  }
  void answer() {
    QFETCH(Answer, answer);
    QFETCH(QList<Shown>, shown);
    // Posing a problem first empties the answer boxes, so what is checked comes from showAnswer.
    // The same problem serves every row, whether or not the answer fits it.
    form().showProblem({Problem{0, 7, 5, 0, 7, 4}, Operator::Plus,
                        ProblemKind::SameDenAdd, 1, 0});
    form().showAnswer(answer);
    expect("answerWholeBox", shown[0]);
    expect("answerNumeratorBox", shown[1]);
    expect("answerDenominatorBox", shown[2]);
  }

  void rateAndLimit() {
    form().showRate(66);
    form().showProblemLimit(7);
    QCOMPARE(lineEditNamed(form(), "rateBox")->text(), u("66"));
    QCOMPARE(lineEditNamed(form(), "problemCountBox")->text(), u("7"));
  }
};

QTEST_MAIN(DisplayTest)
#include "display_test.moc"
