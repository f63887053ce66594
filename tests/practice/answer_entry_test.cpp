// The key rules of the three answer boxes.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "tests/practice/practice_fixture.h"

namespace tavik::testing {
namespace {

class EntryTest : public PracticeTest {
 protected:
  int Judgements() const {
    return static_cast<int>(std::count(window.calls.begin(), window.calls.end(), "ReadAnswerTexts"));
  }
  int Count(const std::vector<std::string>& v, const std::string& s) const {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }
};

TEST_F(EntryTest, EnterMovesOnFromTheWholeBoxAndTheDenominatorBoxWithoutJudging) {
  practice.StartPractice();
  window.sounds.clear();

  Press(Key::Enter);  // nothing typed
  EXPECT_EQ(window.focus, Box::Denominator);
  EXPECT_EQ(window.sound, "p.wav");
  Press(Key::Enter);
  EXPECT_EQ(window.focus, Box::Numerator);
  EXPECT_EQ(window.sounds, (std::vector<std::string>{"p.wav", "p.wav"}));

  EXPECT_EQ(Judgements(), 0);
  EXPECT_EQ(window.message, texts::kStandingPrompt);
  EXPECT_EQ(state().ProblemNo, 1);
}

struct ShiftCase {
  Box from, to;
};

void PrintTo(const ShiftCase& c, std::ostream* os) {
  PrintTo(c.from, os);
  *os << " -> ";
  PrintTo(c.to, os);
}

class ShiftTest : public EntryTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ShiftTest, MovesBackOneBox) {
  practice.StartPractice();
  window.sounds.clear();
  window.focus = GetParam().from;
  Down(Key::Shift);  // acted on at the press, also as the first half of a shifted key
  EXPECT_EQ(window.focus, GetParam().to);
  EXPECT_TRUE(window.sounds.empty());
  EXPECT_EQ(Judgements(), 0);
}

INSTANTIATE_TEST_SUITE_P(Boxes, ShiftTest,
                         ::testing::Values(ShiftCase{Box::Numerator, Box::Denominator},
                                           ShiftCase{Box::Denominator, Box::Whole},
                                           ShiftCase{Box::Whole, Box::Whole}));

TEST_F(EntryTest, ShiftInTheNumeratorBoxMovesBackAlsoWhenTheGateIsOpen) {
  practice.StartPractice();
  window.focus = Box::Numerator;
  Type("3");
  ASSERT_TRUE(state().NumeratorKeyReleased);
  Down(Key::Shift);
  EXPECT_EQ(window.focus, Box::Denominator);
  EXPECT_EQ(Judgements(), 0);
}

TEST_F(EntryTest, OtherKeysStayInTheirBox) {
  practice.StartPractice();
  for (const Box box : {Box::Whole, Box::Denominator, Box::Numerator}) {
    window.focus = box;
    Press(Key::Other);
    EXPECT_EQ(window.focus, box);
  }
  EXPECT_EQ(Judgements(), 0);
}

class MascotResetTest : public EntryTest, public ::testing::WithParamInterface<Box> {};

TEST_P(MascotResetTest, TheFirstKeyAfterAWrongAnswerBringsBackTheMascotAndThePrompt) {
  practice.StartPractice();
  AnswerWrong();
  ASSERT_EQ(window.picture, "batu1.bmp");
  ASSERT_EQ(window.message, texts::kWrong);
  window.focus = GetParam();

  Down(Key::Other);

  EXPECT_EQ(window.picture, "mascot.bmp");
  EXPECT_EQ(window.message, texts::kStandingPrompt);
  EXPECT_TRUE(state().MascotShown);
  window.calls.clear();
  Down(Key::Other);  // only once
  EXPECT_TRUE(window.calls.empty());
}

TEST_P(MascotResetTest, AfterNotSimplestTheNextKeyResetsThePrompt) {
  practice.StartPractice();
  AnswerNotSimplest();
  ASSERT_EQ(window.message, texts::kSimplify);
  window.focus = GetParam();
  window.calls.clear();

  Down(Key::Other);

  EXPECT_EQ(window.message, texts::kStandingPrompt);
  EXPECT_EQ(window.calls.front(), "ShowPicture mascot.bmp");
  EXPECT_TRUE(state().MascotShown);
}

// Edit9 resets only while no key has been released in it since the last
// judgement; clicking into it after feedback leaves the gate closed.
INSTANTIATE_TEST_SUITE_P(Boxes, MascotResetTest,
                         ::testing::Values(Box::Whole, Box::Denominator, Box::Numerator));

TEST_F(EntryTest, TheResetLeavesTheRedOfAnEndedRun) {
  ChooseLimit("1");
  practice.StartPractice();
  AnswerRight();
  ASSERT_EQ(window.colour, MessageColour::Red);
  window.focus = Box::Whole;

  Down(Key::Other);

  EXPECT_EQ(window.message, texts::kStandingPrompt);
  EXPECT_EQ(window.colour, MessageColour::Red);
  EXPECT_EQ(window.picture, "mascot.bmp");
}

TEST_F(EntryTest, ClickingIntoTheNumeratorBoxTypingAndEnterJudges) {
  practice.StartPractice();
  window.focus = Box::Numerator;  // a mouse click, not an Enter
  Type("3");                      // the release of "3" opens the gate
  Press(Key::Enter);
  EXPECT_EQ(Judgements(), 1);
  EXPECT_NE(window.message, texts::kStandingPrompt);
}

TEST_F(EntryTest, EnterInTheNumeratorBoxBeforeAnyReleaseDoesNothing) {
  practice.StartPractice();
  window.focus = Box::Numerator;
  window.calls.clear();
  Down(Key::Enter);
  EXPECT_EQ(Judgements(), 0);
  EXPECT_TRUE(window.calls.empty());  // not even p.wav
}

TEST_F(EntryTest, AHeldDownEnterIsJudgedOnce) {
  practice.StartPractice();
  const Typed wrong = WrongEntry(answer());
  Type(wrong.whole);
  Press(Key::Enter);
  Type(wrong.denominator);
  Press(Key::Enter);
  Type(wrong.numerator);
  // Enter held down: presses repeat, each in the box that then has the focus,
  // and nothing is released.
  for (int i = 0; i < 10; ++i) Down(Key::Enter);

  EXPECT_EQ(Judgements(), 1);
  EXPECT_EQ(Count(window.messages, std::string(texts::kWrong)), 1);
  EXPECT_EQ(Count(window.sounds, "batu1.wav"), 1);
  EXPECT_EQ(window.focus, Box::Numerator);  // went round once, then stuck at the gate
  EXPECT_EQ(state().ProblemNo, 1);
}

TEST_F(EntryTest, ARepeatedEnterInTheNumeratorBoxIsJudgedOnce) {
  ChooseLimit("1");  // a correct answer ends the run, the focus stays in Edit9
  practice.StartPractice();
  const Typed right = RightEntry(answer());
  Type(right.whole);
  Press(Key::Enter);
  Type(right.denominator);
  Press(Key::Enter);
  Type(right.numerator);
  for (int i = 0; i < 5; ++i) Down(Key::Enter);

  EXPECT_EQ(Judgements(), 1);
  EXPECT_EQ(Count(window.sounds, "maru1.wav"), 1);
  EXPECT_EQ(window.focus, Box::Numerator);
}

TEST_F(EntryTest, AHeldEnterAfterTheEndOfARunBringsBackTheMascotAndThePromptInRed) {
  ChooseLimit("1");
  practice.StartPractice();
  const Typed right = RightEntry(answer());
  Type(right.whole);
  Press(Key::Enter);
  Type(right.denominator);
  Press(Key::Enter);
  Type(right.numerator);
  Down(Key::Enter);  // judged: the end of the run
  ASSERT_EQ(window.message, Score(100));
  ASSERT_EQ(window.picture, "maru1.bmp");

  Down(Key::Enter);  // the repeat of the held key

  EXPECT_EQ(window.picture, "mascot.bmp");
  EXPECT_EQ(window.message, texts::kStandingPrompt);
  EXPECT_EQ(window.colour, MessageColour::Red);
  EXPECT_EQ(Judgements(), 1);
}

TEST_F(EntryTest, AfterTheReleaseAtTheEndOfARunKeysInTheNumeratorBoxLeaveTheScore) {
  ChooseLimit("1");
  practice.StartPractice();
  AnswerRight();  // Enter pressed and released in Edit9
  ASSERT_EQ(window.message, Score(100));

  Press(Key::Other);

  EXPECT_EQ(window.message, Score(100));
  EXPECT_EQ(window.picture, "maru1.bmp");
}

TEST_F(EntryTest, AStartClosesTheGate) {
  window.focus = Box::Numerator;
  Up(Key::Other);
  ASSERT_TRUE(state().NumeratorKeyReleased);
  practice.StartPractice();
  window.focus = Box::Numerator;

  Down(Key::Enter);
  EXPECT_EQ(Judgements(), 0);
  Up(Key::Enter);
  Down(Key::Enter);
  EXPECT_EQ(Judgements(), 1);
}

TEST_F(EntryTest, TheOutcomeSoundReplacesTheEnterSound) {
  practice.StartPractice();
  AnswerWrong();
  ASSERT_GE(window.sounds.size(), 2u);
  EXPECT_EQ(window.sounds[window.sounds.size() - 2], "p.wav");
  EXPECT_EQ(window.sounds.back(), "batu1.wav");
  EXPECT_EQ(window.sound, "batu1.wav");
}

// Texts that are not plain integers read 0 in their box.
struct TypedWholeCase {
  std::int32_t expectedWhole;  // a whole-number answer
  std::string typed;           // into Edit7, the fraction boxes left empty
  bool correct;
};

void PrintTo(const TypedWholeCase& c, std::ostream* os) {
  *os << c.expectedWhole << " typed as \"" << c.typed << "\"";
}

class TypedWholeTest : public EntryTest, public ::testing::WithParamInterface<TypedWholeCase> {};

TEST_P(TypedWholeTest, IsJudgedByWhatTheBoxReads) {
  const TypedWholeCase& c = GetParam();
  practice.StartPractice();
  practice.records().answer = {c.expectedWhole, 0, 0};
  Answer3({c.typed, "", ""});
  EXPECT_EQ(window.message, c.correct ? texts::kCorrect : texts::kWrong);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedWholeTest,
    ::testing::Values(TypedWholeCase{12, "12", true}, TypedWholeCase{12, " 12", true},
                      TypedWholeCase{12, "+12", true}, TypedWholeCase{12, "$C", true},
                      TypedWholeCase{12, "0xc", true}, TypedWholeCase{12, "12 ", false},
                      TypedWholeCase{12, "\xEF\xBC\x91\xEF\xBC\x92", false},  // "１２"
                      // reading 0 is right when the answer is 0
                      TypedWholeCase{0, "\xEF\xBC\x91", true},  // "１"
                      TypedWholeCase{0, "12 ", true}, TypedWholeCase{0, "", true},
                      TypedWholeCase{0, "0", true}));

TEST_F(EntryTest, TheDenominatorIsTheLowerBoxAndTheNumeratorTheUpperOne) {
  practice.StartPractice();
  practice.records().answer = {1, 4, 3};
  Answer3({"1", "3", "4"});  // swapped
  EXPECT_EQ(window.message, texts::kWrong);
  Answer3({"1", "4", "3"});
  EXPECT_EQ(window.message, texts::kCorrect);
}

}  // namespace
}  // namespace tavik::testing
