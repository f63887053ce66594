// Starting a run, judged answers, revealing the answer, the end of a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/practice/practice_fixture.h"

namespace tavik::testing {
namespace {

using FlowTest = PracticeTest;

int CountCalls(const FakeWindow& w, const std::string& name) {
  return static_cast<int>(std::count(w.calls.begin(), w.calls.end(), name));
}

TEST(InitialiseTest, SetsTheStartValuesWithLevelFromTheRadioGroup) {
  FakeWindow window;
  window.options = {.Kind = 3, .WithWhole = 1, .Level = 1};
  Random random;
  SteppingClock clock;
  Practice practice(window, random, clock);
  practice.state().ProblemLimit = 7;
  practice.state().PracticeStarted = true;

  practice.Initialise();

  const PracticeState& s = practice.state();
  EXPECT_EQ(window.picture, "mascot.bmp");
  EXPECT_TRUE(s.MascotShown);
  EXPECT_EQ(s.Level, 1);
  EXPECT_EQ(s.ProblemNo, 0);
  EXPECT_EQ(s.CorrectCount, 0);
  EXPECT_EQ(s.RatePercent, 0);
  EXPECT_EQ(s.ProblemLimit, 100);
  EXPECT_FALSE(s.LimitChosen);
  EXPECT_FALSE(s.FirstTry);
  EXPECT_FALSE(s.AnswerShown);
  EXPECT_FALSE(s.PracticeStarted);
  EXPECT_FALSE(s.NumeratorKeyReleased);
  EXPECT_FALSE(s.Printing);
  EXPECT_EQ(window.problemsShown, 0);
}

TEST_F(FlowTest, StartShowsTheFirstProblemOfTheSelectedKind) {
  window.options = {.Kind = 5, .WithWhole = 1, .Level = 1};
  window.colour = MessageColour::Red;

  practice.StartPractice();

  EXPECT_EQ(state().Kind, ProblemKind::Divide);
  EXPECT_EQ(state().WithWhole, 1);
  EXPECT_EQ(state().Level, 1);
  EXPECT_EQ(state().ProblemNo, 1);
  EXPECT_EQ(state().CorrectCount, 0);
  EXPECT_EQ(state().RatePercent, 0);
  EXPECT_TRUE(state().FirstTry);
  EXPECT_TRUE(state().PracticeStarted);
  EXPECT_FALSE(state().AnswerShown);
  ASSERT_TRUE(window.problem.has_value());
  EXPECT_EQ(window.problem->problem, practice.records().problem);
  EXPECT_EQ(window.problem->kind, ProblemKind::Divide);
  EXPECT_EQ(window.problem->operatorSign, OperatorSignOf(ProblemKind::Divide));
  EXPECT_EQ(window.edit15, "1");
  EXPECT_EQ(window.edit16, "0");
  EXPECT_EQ(window.focus, Box::Whole);
  EXPECT_EQ(window.message, texts::kStandingPrompt);
  EXPECT_EQ(window.colour, MessageColour::Teal);
  // the options are read before the problem is made, the prompt comes after it
  const auto at = [&](const std::string& call) {
    return std::find(window.calls.begin(), window.calls.end(), call) - window.calls.begin();
  };
  EXPECT_LT(at("ReadOptions"), at("ShowProblem"));
  EXPECT_LT(at("ShowProblem"), at("SetMessageColour teal"));
}

TEST_F(FlowTest, RadioGroupsChangedDuringARunCountFromTheNextStart) {
  window.options.Kind = 0;
  practice.StartPractice();
  window.options.Kind = 6;
  AnswerRight();
  EXPECT_EQ(state().ProblemNo, 2);
  EXPECT_EQ(window.problem->kind, ProblemKind::SameDenAdd);
  practice.StartPractice();
  EXPECT_EQ(window.problem->kind, ProblemKind::Reduce);
  EXPECT_EQ(window.edit15, "1");
}

TEST_F(FlowTest, ACorrectAnswerCountsAndMovesOn) {
  practice.StartPractice();
  const Problem first = practice.records().problem;
  AnswerRight();

  EXPECT_EQ(window.message, texts::kCorrect);
  EXPECT_EQ(window.picture, "maru1.bmp");
  ASSERT_GE(window.sounds.size(), 2u);
  EXPECT_EQ(window.sounds.back(), "maru1.wav");  // over the p.wav of the same Enter
  EXPECT_EQ(window.sounds[window.sounds.size() - 2], "p.wav");
  EXPECT_FALSE(state().MascotShown);
  EXPECT_EQ(state().CorrectCount, 1);
  EXPECT_EQ(state().RatePercent, 100);
  EXPECT_EQ(state().ProblemNo, 2);
  EXPECT_EQ(window.problemsShown, 2);
  EXPECT_NE(practice.records().problem, first);
  EXPECT_EQ(window.edit15, "2");
  EXPECT_EQ(window.edit16, "100");
  EXPECT_EQ(window.focus, Box::Whole);
  EXPECT_EQ(practice.records().entry, Entry{});
}

TEST_F(FlowTest, AWrongAnswerDropsTheRateAtOnceAndKeepsTheTexts) {
  practice.StartPractice();
  AnswerRight();
  const Typed wrong = WrongEntry(answer());
  Answer3(wrong);

  EXPECT_EQ(window.message, texts::kWrong);
  EXPECT_EQ(window.picture, "batu1.bmp");
  EXPECT_EQ(window.sound, "batu1.wav");
  EXPECT_FALSE(state().MascotShown);
  EXPECT_FALSE(state().FirstTry);
  EXPECT_EQ(state().RatePercent, 50);  // 1 of 2
  EXPECT_EQ(window.edit16, "50");
  EXPECT_EQ(state().ProblemNo, 2);
  EXPECT_EQ(window.whole, wrong.whole);
  EXPECT_EQ(window.denominator, wrong.denominator);
  EXPECT_EQ(window.numerator, wrong.numerator);
  EXPECT_EQ(window.focus, Box::Whole);
  EXPECT_EQ(practice.records().entry, Entry{});
}

TEST_F(FlowTest, NotSimplestKeepsTheFirstTryAndChangesNoPictureOrSound) {
  practice.StartPractice();
  AnswerNotSimplest();

  EXPECT_EQ(window.message, texts::kSimplify);
  EXPECT_EQ(window.picture, "mascot.bmp");
  EXPECT_EQ(CountCalls(window, "ShowPicture mascot.bmp"), 0);
  EXPECT_EQ(window.sound, "p.wav");
  EXPECT_FALSE(state().MascotShown);
  EXPECT_TRUE(state().FirstTry);
  EXPECT_EQ(state().CorrectCount, 0);
  EXPECT_EQ(state().ProblemNo, 1);
  EXPECT_EQ(window.focus, Box::Whole);
  EXPECT_EQ(practice.records().entry, Entry{});

  AnswerRight();  // the corrected form still counts
  EXPECT_EQ(state().CorrectCount, 1);
  EXPECT_EQ(state().ProblemNo, 2);
}

TEST_F(FlowTest, RevealingShowsTheAnswerWithoutMovingTheFocus) {
  practice.StartPractice();
  AnswerWrong();  // focus back in Edit7, picture batu1.bmp
  window.calls.clear();

  practice.Button2Click();

  ASSERT_TRUE(window.answerPanel.has_value());
  EXPECT_EQ(*window.answerPanel, answer());
  EXPECT_EQ(window.button2Caption, texts::kNextProblem);
  EXPECT_EQ(window.button2Hint, texts::kNextProblemHint);
  EXPECT_EQ(window.picture, "mascot.bmp");
  EXPECT_TRUE(state().MascotShown);
  EXPECT_EQ(window.message, texts::kStandingPrompt);
  EXPECT_EQ(window.edit16, "0");
  EXPECT_TRUE(state().AnswerShown);
  EXPECT_FALSE(state().FirstTry);
  for (const std::string& call : window.calls) EXPECT_EQ(call.rfind("Focus", 0), std::string::npos) << call;
  EXPECT_EQ(window.focus, Box::Whole);
  EXPECT_EQ(state().ProblemNo, 1);
}

TEST_F(FlowTest, TheNextClickAfterARevealMovesOn) {
  practice.StartPractice();
  practice.Button2Click();
  practice.Button2Click();

  EXPECT_EQ(state().ProblemNo, 2);
  EXPECT_EQ(window.problemsShown, 2);
  EXPECT_FALSE(state().AnswerShown);
  EXPECT_TRUE(state().FirstTry);
  EXPECT_EQ(window.button2Caption, texts::kShowAnswer);
  EXPECT_EQ(window.button2Hint, texts::kShowAnswerHint);
  EXPECT_FALSE(window.answerPanel.has_value());
}

TEST_F(FlowTest, ARevealedAnswerTypedInNeverCounts) {
  practice.StartPractice();
  practice.Button2Click();
  AnswerRight();

  EXPECT_EQ(window.message, texts::kCorrect);
  EXPECT_EQ(state().ProblemNo, 2);
  EXPECT_EQ(state().CorrectCount, 0);
  EXPECT_EQ(window.edit16, "0");

  AnswerRight();  // the next problem counts again
  EXPECT_EQ(state().CorrectCount, 1);
  EXPECT_EQ(window.edit16, "50");
}

TEST_F(FlowTest, Button2DoesNothingBeforeTheFirstStart) {
  practice.Button2Click();
  EXPECT_TRUE(window.calls.empty());
  EXPECT_FALSE(state().AnswerShown);
  EXPECT_FALSE(state().FirstTry);
}

TEST_F(FlowTest, QuitClosesTheWindow) {
  practice.Quit();
  EXPECT_TRUE(window.closed);
}

// --- whole runs with a chosen count ---

struct RunCase {
  std::string limit;               // typed into the count's input box
  std::vector<std::string> plans;  // one plan per problem (see Play)
  int score;
  std::string edit15, edit16;  // what the boxes still show at the end
};

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << "limit " << c.limit << ":";
  for (const auto& p : c.plans) *os << " " << p;
}

class RunTest : public PracticeTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, EndsWithTheScoreInRed) {
  const RunCase& c = GetParam();
  ChooseLimit(c.limit);
  practice.StartPractice();
  for (std::size_t i = 0; i < c.plans.size(); ++i) {
    ASSERT_NE(window.colour, MessageColour::Red) << "ended before problem " << i + 1;
    ASSERT_EQ(window.edit15, std::to_string(i + 1));
    Play(c.plans[i]);
  }

  EXPECT_EQ(window.message, Score(c.score));
  EXPECT_EQ(window.colour, MessageColour::Red);
  EXPECT_EQ(state().RatePercent, c.score);
  EXPECT_EQ(window.edit15, c.edit15);
  EXPECT_EQ(window.edit16, c.edit16);
  // no further problem: the last one stays on display
  EXPECT_EQ(window.problemsShown, static_cast<int>(c.plans.size()));
  // the quiet reset at the end of a run
  EXPECT_EQ(state().ProblemNo, 1);
  EXPECT_EQ(state().CorrectCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunTest,
    ::testing::Values(
        RunCase{"3", {"R", "R", "R"}, 100, "3", "100"},
        RunCase{"3", {"R", "WR", "R"}, 66, "3", "50"},
        RunCase{"3", {"WR", "R", "R"}, 66, "3", "50"},
        RunCase{"3", {"R", "R", "WR"}, 66, "3", "66"},
        RunCase{"3", {"SR", "R", "SSR"}, 100, "3", "100"},
        RunCase{"3", {"SWR", "R", "R"}, 66, "3", "50"},
        RunCase{"3", {"VN", "R", "R"}, 66, "3", "50"},
        RunCase{"3", {"VR", "R", "R"}, 66, "3", "50"},
        RunCase{"3", {"R", "R", "V"}, 66, "3", "100"},
        RunCase{"3", {"R", "R", "WV"}, 66, "3", "66"},
        RunCase{"3", {"WR", "WR", "WR"}, 0, "3", "0"},
        // problem 1 wrong then right, problem 2 right: the score is 50 while
        // the rate box still shows 0 and the number box 2
        RunCase{"2", {"WR", "R"}, 50, "2", "0"},
        RunCase{"1", {"R"}, 100, "1", "0"},
        // no lower bound: every problem is the last one
        RunCase{"0", {"R"}, 100, "1", "0"},
        RunCase{"-5", {"WR"}, 0, "1", "0"}));

TEST_F(FlowTest, TheEndOfARunLeavesTheBoxesAndTheFocusAlone) {
  ChooseLimit("2");
  practice.StartPractice();
  AnswerRight();
  const Typed typed = RightEntry(answer());
  Answer3(typed);

  ASSERT_EQ(window.message, Score(100));
  EXPECT_EQ(window.focus, Box::Numerator);
  EXPECT_EQ(window.whole, typed.whole);
  EXPECT_EQ(window.denominator, typed.denominator);
  EXPECT_EQ(window.numerator, typed.numerator);
  EXPECT_EQ(practice.records().entry, ReadEntry({typed.whole, typed.denominator, typed.numerator}));
  EXPECT_TRUE(state().FirstTry);
  EXPECT_EQ(window.picture, "maru1.bmp");
}

TEST_F(FlowTest, AnsweringOnAfterTheEndCountsFromOneAndNothing) {
  ChooseLimit("2");
  practice.StartPractice();
  AnswerWrong();
  AnswerRight();
  AnswerRight();  // the end: 50 points, ProblemNo 1, CorrectCount 0, FirstTry still set
  ASSERT_EQ(window.message, Score(50));

  // The release of that Enter landed in Edit9; a further Enter judges the
  // same entry again.
  Press(Key::Enter);
  EXPECT_EQ(window.message, texts::kCorrect);
  EXPECT_EQ(state().CorrectCount, 1);
  EXPECT_EQ(state().ProblemNo, 2);
  EXPECT_EQ(window.edit15, "2");
  EXPECT_EQ(window.edit16, "100");  // 1 × 100 div 1

  AnswerRight();
  EXPECT_EQ(window.message, Score(100));
  EXPECT_EQ(window.colour, MessageColour::Red);
}

TEST_F(FlowTest, RevealingTheLastAnswerEndsTheRunAndLeavesButton2AndThePicture) {
  ChooseLimit("2");
  practice.StartPractice();
  AnswerRight();
  AnswerWrong();  // batu1.bmp on show
  window.calls.clear();

  practice.Button2Click();

  EXPECT_EQ(window.message, Score(50));
  EXPECT_EQ(window.colour, MessageColour::Red);
  EXPECT_EQ(*window.answerPanel, answer());
  EXPECT_EQ(window.button2Caption, texts::kShowAnswer);
  EXPECT_EQ(CountCalls(window, "SetButton2 " + std::string(texts::kNextProblem)), 0);
  EXPECT_EQ(window.picture, "batu1.bmp");
  EXPECT_FALSE(state().MascotShown);
  EXPECT_TRUE(state().AnswerShown);
  EXPECT_EQ(state().ProblemNo, 1);
  EXPECT_EQ(state().CorrectCount, 0);

  // AnswerShown stayed set: the next click makes a new problem
  practice.Button2Click();
  EXPECT_EQ(window.problemsShown, 3);
  EXPECT_EQ(state().ProblemNo, 2);
  EXPECT_EQ(window.edit15, "2");
  EXPECT_FALSE(state().AnswerShown);
}

TEST_F(FlowTest, AStartAfterAnEndedRunBeginsAfreshInTeal) {
  ChooseLimit("1");
  practice.StartPractice();
  AnswerWrong();
  AnswerRight();
  ASSERT_EQ(window.colour, MessageColour::Red);

  practice.StartPractice();
  EXPECT_EQ(window.colour, MessageColour::Teal);
  EXPECT_EQ(window.message, texts::kStandingPrompt);
  EXPECT_EQ(state().ProblemNo, 1);
  EXPECT_TRUE(state().FirstTry);
  AnswerRight();
  EXPECT_EQ(window.message, Score(100));
}

TEST_F(FlowTest, ANewCountTakesEffectAtOnce) {
  practice.StartPractice();
  Play("R");
  Play("WR");
  Play("R");
  Play("R");
  ASSERT_EQ(state().ProblemNo, 5);

  ChooseLimit("3");  // already past it: the next correct answer ends the run
  EXPECT_EQ(window.edit17, "3");
  EXPECT_EQ(window.message, texts::kCorrect);
  AnswerRight();
  EXPECT_EQ(window.message, Score(80));  // 4 of 5
  EXPECT_EQ(window.problemsShown, 5);
}

TEST_F(FlowTest, GoingBackTo100LetsTheRunGoOn) {
  ChooseLimit("3");
  practice.StartPractice();
  Play("R");
  Play("R");
  practice.CheckBox1Click();  // back to 100
  Play("R");
  EXPECT_EQ(state().ProblemNo, 4);
  EXPECT_NE(window.colour, MessageColour::Red);
}

// --- judging before the first start ---

TEST_F(FlowTest, AWrongAnswerBeforeTheFirstStartLeavesTheRateAtZero) {
  window.focus = Box::Numerator;  // clicked into Edit9
  Type("3");                      // its release opens the gate
  Press(Key::Enter);

  EXPECT_EQ(window.message, texts::kWrong);
  EXPECT_EQ(state().RatePercent, 0);
  EXPECT_EQ(window.edit16, "0");
  EXPECT_EQ(state().ProblemNo, 0);
  EXPECT_EQ(window.focus, Box::Whole);
}

TEST_F(FlowTest, ACorrectAnswerBeforeTheFirstStartGoesOnToAProblem) {
  // Before any problem the expected answer is 0, and "0" is right.
  window.focus = Box::Numerator;
  Type("0");
  Press(Key::Enter);

  EXPECT_EQ(window.message, texts::kCorrect);
  EXPECT_EQ(state().CorrectCount, 0);  // no first try before a start
  EXPECT_EQ(state().RatePercent, 0);
  EXPECT_EQ(state().ProblemNo, 1);
  EXPECT_EQ(window.problemsShown, 1);
  EXPECT_EQ(window.edit16, "0");
  EXPECT_EQ(window.focus, Box::Whole);
}

TEST_F(FlowTest, AnEndBeforeTheFirstStartScoresZero) {
  ChooseLimit("0");
  window.focus = Box::Numerator;
  Type("");
  Press(Key::Enter);

  EXPECT_EQ(window.message, Score(0));
  EXPECT_EQ(window.colour, MessageColour::Red);
  EXPECT_EQ(state().ProblemNo, 1);
  EXPECT_EQ(window.problemsShown, 0);
}

}  // namespace
}  // namespace tavik::testing
