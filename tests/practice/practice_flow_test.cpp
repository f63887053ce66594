// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a run, judged answers, revealing the answer, the end of a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/practice/practice_fixture.h"

namespace tavik::testing {
namespace {

using FlowTest = PracticeTest;

// Compares whole log entries, arguments included: "showPicture mascot.bmp" is found, "showPicture"
// alone would count 0.
int countCalls(const FakeWindow& w, const std::string& name) {
  return static_cast<int>(std::count(w.calls.begin(), w.calls.end(), name));
}

// Uses its own window so that the options are in place before initialise() reads the level. The
// limit and the started flag are given other values first, to show that initialise() overwrites
// them.
TEST(InitialiseTest, SetsTheStartValuesWithLevelFromTheRadioGroup) {
  FakeWindow window;
  window.options = {.kind = 3, .withWhole = 1, .level = 1};
  Random random;
  SteppingClock clock;
  Practice practice(window, random, clock);
  practice.state().problemLimit = 7;
  practice.state().practiceStarted = true;

  practice.initialise();

  const PracticeState& s = practice.state();
  EXPECT_EQ(window.picture, "mascot.bmp");
  EXPECT_TRUE(s.mascotShown);
  EXPECT_EQ(s.level, 1);
  EXPECT_EQ(s.problemNo, 0);
  EXPECT_EQ(s.correctCount, 0);
  EXPECT_EQ(s.ratePercent, 0);
  EXPECT_EQ(s.problemLimit, 100);
  EXPECT_FALSE(s.limitChosen);
  EXPECT_FALSE(s.firstTry);
  EXPECT_FALSE(s.answerShown);
  EXPECT_FALSE(s.practiceStarted);
  EXPECT_FALSE(s.numeratorKeyReleased);
  EXPECT_EQ(window.problemsShown, 0);
}

TEST_F(FlowTest, StartShowsTheFirstProblemOfTheSelectedKind) {
  window.options = {.kind = 5, .withWhole = 1, .level = 1};
  // Red beforehand, so that the teal checked below must have been set by start().
  window.colour = MessageColour::Red;

  practice.start();

  EXPECT_EQ(state().kind, ProblemKind::Divide);
  EXPECT_EQ(state().withWhole, 1);
  EXPECT_EQ(state().level, 1);
  EXPECT_EQ(state().problemNo, 1);
  EXPECT_EQ(state().correctCount, 0);
  EXPECT_EQ(state().ratePercent, 0);
  EXPECT_TRUE(state().firstTry);
  EXPECT_TRUE(state().practiceStarted);
  EXPECT_FALSE(state().answerShown);
  ASSERT_TRUE(window.problem.has_value());
  EXPECT_EQ(window.problem->problem, practice.current().problem);
  EXPECT_EQ(window.problem->kind, ProblemKind::Divide);
  EXPECT_EQ(window.problem->op, Operator::DividedBy);
  EXPECT_EQ(window.problemNumber, "1");
  EXPECT_EQ(window.rate, "0");
  EXPECT_EQ(window.focus, Box::Whole);
  EXPECT_EQ(window.message, texts::kStandingPrompt);
  EXPECT_EQ(window.colour, MessageColour::Teal);
  // the options are read before the problem is made, the prompt comes after it
  const auto at = [&](const std::string& call) {
    // Gives the position of the first matching entry, or the length of the log when there is none,
    // so an absent call ranks after those that were made. The fixture emptied the log after
    // initialise(), so positions count from start().
    return std::find(window.calls.begin(), window.calls.end(), call) - window.calls.begin();
  };
  EXPECT_LT(at("readOptions"), at("showProblem"));
  EXPECT_LT(at("showProblem"), at("setMessageColour teal"));
}

// Works only while the clock is read exactly once per new problem and not at all by initialise()
// or a reveal. An extra reading anywhere would shift the later seeds by 7 919 and the replayed
// problems would no longer match.
TEST_F(FlowTest, EveryProblemIsDrawnFromASeedOfTheTimeOfDay) {
  window.options = {.kind = 2, .withWhole = 1, .level = 1};
  const ProblemOptions options{ProblemKind::DiffDenAdd, 1, 1};
  practice.start();
  // The stepping clock reads 36 000 000 ms first, then 7 919 ms later each time.
  Random replay(36'000'000);
  EXPECT_EQ(practice.current(), generateProblem(options, replay));
  answerRight();
  replay.seed(36'007'919);
  EXPECT_EQ(practice.current(), generateProblem(options, replay));
  // The first call reveals and leaves the clock alone; the second makes the third problem, seeded
  // with 36 000 000 + 2 × 7 919.
  practice.revealOrNext();
  practice.revealOrNext();
  replay.seed(36'015'838);
  EXPECT_EQ(practice.current(), generateProblem(options, replay));
}

// The options are taken over by start() alone. The new choice, 6 for Reduce, is set before the
// second problem is made, yet that problem is still of the kind chosen at the start.
TEST_F(FlowTest, RadioGroupsChangedDuringARunCountFromTheNextStart) {
  window.options.kind = 0;
  practice.start();
  window.options.kind = 6;
  answerRight();
  EXPECT_EQ(state().problemNo, 2);
  EXPECT_EQ(window.problem->kind, ProblemKind::SameDenAdd);
  practice.start();
  EXPECT_EQ(window.problem->kind, ProblemKind::Reduce);
  EXPECT_EQ(window.problemNumber, "1");
}

TEST_F(FlowTest, ACorrectAnswerCountsAndMovesOn) {
  practice.start();
  const Problem first = practice.current().problem;
  answerRight();

  EXPECT_EQ(window.message, texts::kCorrect);
  EXPECT_EQ(window.picture, "maru1.bmp");
  ASSERT_GE(window.sounds.size(), 2u);
  EXPECT_EQ(window.sounds.back(), "maru1.wav");  // over the p.wav of the same Enter
  EXPECT_EQ(window.sounds[window.sounds.size() - 2], "p.wav");
  EXPECT_FALSE(state().mascotShown);
  EXPECT_EQ(state().correctCount, 1);
  EXPECT_EQ(state().ratePercent, 100);
  EXPECT_EQ(state().problemNo, 2);
  EXPECT_EQ(window.problemsShown, 2);
  // Repeatable, not a matter of luck: the stepping clock gives the two problems the same two
  // different seeds in every run of the test.
  EXPECT_NE(practice.current().problem, first);
  EXPECT_EQ(window.problemNumber, "2");
  EXPECT_EQ(window.rate, "100");
  EXPECT_EQ(window.focus, Box::Whole);
  EXPECT_EQ(practice.entry(), Entry{});
}

// The rate counts the current problem as soon as it is missed, without waiting for it to be
// solved. The texts stay in the boxes for the learner to correct, while the practice's own entry
// is emptied, so the two differ until the boxes are read again.
TEST_F(FlowTest, AWrongAnswerDropsTheRateAtOnceAndKeepsTheTexts) {
  practice.start();
  answerRight();
  const Typed wrong = wrongEntry(answer());
  typeAnswer3(wrong);

  EXPECT_EQ(window.message, texts::kWrong);
  EXPECT_EQ(window.picture, "batu1.bmp");
  EXPECT_EQ(window.sound, "batu1.wav");
  EXPECT_FALSE(state().mascotShown);
  EXPECT_FALSE(state().firstTry);
  EXPECT_EQ(state().ratePercent, 50);  // 1 of 2
  EXPECT_EQ(window.rate, "50");
  EXPECT_EQ(state().problemNo, 2);
  EXPECT_EQ(window.whole, wrong.whole);
  EXPECT_EQ(window.denominator, wrong.denominator);
  EXPECT_EQ(window.numerator, wrong.numerator);
  EXPECT_EQ(window.focus, Box::Whole);
  EXPECT_EQ(practice.entry(), Entry{});
}

TEST_F(FlowTest, NotSimplestKeepsTheFirstTryAndChangesNoPictureOrSound) {
  practice.start();
  answerNotSimplest();

  EXPECT_EQ(window.message, texts::kSimplify);
  EXPECT_EQ(window.picture, "mascot.bmp");
  EXPECT_EQ(countCalls(window, "showPicture mascot.bmp"), 0);
  EXPECT_EQ(window.sound, "p.wav");
  // The flag goes down although mascot.bmp is still on display and was not drawn again, so false
  // does not mean that another picture is up.
  EXPECT_FALSE(state().mascotShown);
  EXPECT_TRUE(state().firstTry);
  EXPECT_EQ(state().correctCount, 0);
  EXPECT_EQ(state().problemNo, 1);
  EXPECT_EQ(window.focus, Box::Whole);
  EXPECT_EQ(practice.entry(), Entry{});

  answerRight();  // the corrected form still counts
  EXPECT_EQ(state().correctCount, 1);
  EXPECT_EQ(state().problemNo, 2);
}

TEST_F(FlowTest, RevealingShowsTheAnswerWithoutMovingTheFocus) {
  practice.start();
  answerWrong();  // focus back in the whole-part box, picture batu1.bmp
  // Leaves only the operations of the reveal in the log.
  window.calls.clear();

  practice.revealOrNext();

  ASSERT_TRUE(window.answerPanel.has_value());
  EXPECT_EQ(*window.answerPanel, answer());
  EXPECT_EQ(window.answerButtonCaption, texts::kNextProblem);
  EXPECT_EQ(window.answerButtonHint, texts::kNextProblemHint);
  EXPECT_EQ(window.picture, "mascot.bmp");
  EXPECT_TRUE(state().mascotShown);
  EXPECT_EQ(window.message, texts::kStandingPrompt);
  EXPECT_EQ(window.rate, "0");
  EXPECT_TRUE(state().answerShown);
  EXPECT_FALSE(state().firstTry);
  for (const std::string& call : window.calls) EXPECT_EQ(call.rfind("Focus", 0), std::string::npos) << call;
  EXPECT_EQ(window.focus, Box::Whole);
  EXPECT_EQ(state().problemNo, 1);
}

// The same button does both jobs, and answerShown tells them apart: the first click sets it, the
// second makes a new problem and clears it along with the caption, the hint and the answer panel.
TEST_F(FlowTest, TheNextClickAfterARevealMovesOn) {
  practice.start();
  practice.revealOrNext();
  practice.revealOrNext();

  EXPECT_EQ(state().problemNo, 2);
  EXPECT_EQ(window.problemsShown, 2);
  EXPECT_FALSE(state().answerShown);
  EXPECT_TRUE(state().firstTry);
  EXPECT_EQ(window.answerButtonCaption, texts::kShowAnswer);
  EXPECT_EQ(window.answerButtonHint, texts::kShowAnswerHint);
  EXPECT_FALSE(window.answerPanel.has_value());
}

// A reveal uses up the first try, so the typed answer moves on but scores 0 of 1. The next problem
// has a first try of its own, which makes it 1 of 2, or 50.
TEST_F(FlowTest, ARevealedAnswerTypedInNeverCounts) {
  practice.start();
  practice.revealOrNext();
  answerRight();

  EXPECT_EQ(window.message, texts::kCorrect);
  EXPECT_EQ(state().problemNo, 2);
  EXPECT_EQ(state().correctCount, 0);
  EXPECT_EQ(window.rate, "0");

  answerRight();  // the next problem counts again
  EXPECT_EQ(state().correctCount, 1);
  EXPECT_EQ(window.rate, "50");
}

TEST_F(FlowTest, TheAnswerButtonDoesNothingBeforeTheFirstStart) {
  practice.revealOrNext();
  // The fixture cleared the log after initialise(), so an empty log means the click did not touch
  // the window at all.
  EXPECT_TRUE(window.calls.empty());
  EXPECT_FALSE(state().answerShown);
  EXPECT_FALSE(state().firstTry);
}

TEST_F(FlowTest, QuitClosesTheWindow) {
  practice.quit();
  EXPECT_TRUE(window.closed);
}

// --- whole runs with a chosen count ---

struct RunCase {
  std::string limit;               // typed into the count's input box
  std::vector<std::string> plans;  // one plan per problem (see Play)
  // Percentage of problems solved at the first try, rounded down: 2 of 3 gives 66.
  int score;
  std::string problemNumber, rate;  // what the boxes still show at the end
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RunCase. A failing case then prints as "limit 3: R WR R".
void PrintTo(const RunCase& c, std::ostream* os) {
  *os << "limit " << c.limit << ":";
  for (const auto& p : c.plans) *os << " " << p;
}

class RunTest : public PracticeTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunTest, EndsWithTheScoreInRed) {
  const RunCase& c = GetParam();
  // Chosen before the start, which must leave it alone: it is initialise(), not start(), that puts
  // the limit back to 100.
  chooseLimit(c.limit);
  practice.start();
  for (std::size_t i = 0; i < c.plans.size(); ++i) {
    // Red marks the end of a run. Stopping here keeps a run that ended early from being played on
    // and reported as a wrong score.
    ASSERT_NE(window.colour, MessageColour::Red) << "ended before problem " << i + 1;
    // Each plan but the last must therefore leave the practice on the next problem, which is why a
    // reveal in mid-run is written VN or VR and not V.
    ASSERT_EQ(window.problemNumber, std::to_string(i + 1));
    play(c.plans[i]);
  }

  EXPECT_EQ(window.message, scoreText(c.score));
  EXPECT_EQ(window.colour, MessageColour::Red);
  EXPECT_EQ(state().ratePercent, c.score);
  EXPECT_EQ(window.problemNumber, c.problemNumber);
  // The final score goes to the message and to ratePercent, not to the rate box. With R, WR, R the
  // box gets 50 at the miss in problem 2 and keeps it, while the score is 2 × 100 div 3, or 66.
  EXPECT_EQ(window.rate, c.rate);
  // no further problem: the last one stays on display
  EXPECT_EQ(window.problemsShown, static_cast<int>(c.plans.size()));
  // the quiet reset at the end of a run
  EXPECT_EQ(state().problemNo, 1);
  EXPECT_EQ(state().correctCount, 0);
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
  chooseLimit("2");
  practice.start();
  answerRight();
  const Typed typed = rightEntry(answer());
  typeAnswer3(typed);

  ASSERT_EQ(window.message, scoreText(100));
  // It is showProblem that empties the boxes and moves the focus to the whole box. No problem
  // follows the last one, so the focus stays where the final Enter was pressed.
  EXPECT_EQ(window.focus, Box::Numerator);
  EXPECT_EQ(window.whole, typed.whole);
  EXPECT_EQ(window.denominator, typed.denominator);
  EXPECT_EQ(window.numerator, typed.numerator);
  // The entry survives as well, unlike after an answer that leads to another problem, where it is
  // emptied.
  EXPECT_EQ(practice.entry(), readEntry({typed.whole, typed.denominator, typed.numerator}));
  EXPECT_TRUE(state().firstTry);
  EXPECT_EQ(window.picture, "maru1.bmp");
}

TEST_F(FlowTest, AnsweringOnAfterTheEndCountsFromOneAndNothing) {
  chooseLimit("2");
  practice.start();
  answerWrong();
  answerRight();
  answerRight();  // the end: 50 points, ProblemNo 1, CorrectCount 0, FirstTry still set
  ASSERT_EQ(window.message, scoreText(50));

  // The release of that Enter landed in the numerator box; a further Enter judges the
  // same entry again.
  pressKey(Key::Enter);
  EXPECT_EQ(window.message, texts::kCorrect);
  // The end of the run set the count to 0 and the problem number to 1 but left the first try
  // standing, so judging the old entry again scores 1 of 1.
  EXPECT_EQ(state().correctCount, 1);
  EXPECT_EQ(state().problemNo, 2);
  EXPECT_EQ(window.problemNumber, "2");
  EXPECT_EQ(window.rate, "100");  // 1 × 100 div 1

  // Problem 2 reaches the limit of 2 again, now with 2 of 2 right.
  answerRight();
  EXPECT_EQ(window.message, scoreText(100));
  EXPECT_EQ(window.colour, MessageColour::Red);
}

// Unlike a reveal in mid-run, this one neither renames the button nor brings back mascot.bmp. The
// answer panel is filled, and then the run ends with 1 of 2.
TEST_F(FlowTest, RevealingTheLastAnswerEndsTheRunAndLeavesTheAnswerButtonAndThePicture) {
  chooseLimit("2");
  practice.start();
  answerRight();
  answerWrong();  // batu1.bmp on show
  window.calls.clear();

  practice.revealOrNext();

  EXPECT_EQ(window.message, scoreText(50));
  EXPECT_EQ(window.colour, MessageColour::Red);
  EXPECT_EQ(*window.answerPanel, answer());
  EXPECT_EQ(window.answerButtonCaption, texts::kShowAnswer);
  EXPECT_EQ(countCalls(window, "setAnswerButton " + std::string(texts::kNextProblem)), 0);
  EXPECT_EQ(window.picture, "batu1.bmp");
  EXPECT_FALSE(state().mascotShown);
  EXPECT_TRUE(state().answerShown);
  EXPECT_EQ(state().problemNo, 1);
  EXPECT_EQ(state().correctCount, 0);

  // AnswerShown stayed set: the next click makes a new problem
  practice.revealOrNext();
  EXPECT_EQ(window.problemsShown, 3);
  // The end had put the number back to 1, so the problem made by this click is number 2, although
  // it is the third one shown.
  EXPECT_EQ(state().problemNo, 2);
  EXPECT_EQ(window.problemNumber, "2");
  EXPECT_FALSE(state().answerShown);
}

TEST_F(FlowTest, AStartAfterAnEndedRunBeginsAfreshInTeal) {
  chooseLimit("1");
  practice.start();
  answerWrong();
  answerRight();
  ASSERT_EQ(window.colour, MessageColour::Red);

  practice.start();
  EXPECT_EQ(window.colour, MessageColour::Teal);
  EXPECT_EQ(window.message, texts::kStandingPrompt);
  EXPECT_EQ(state().problemNo, 1);
  EXPECT_TRUE(state().firstTry);
  // The limit of 1 from before the first run still holds, so a single right answer ends this run
  // too.
  answerRight();
  EXPECT_EQ(window.message, scoreText(100));
}

// A lower limit does not stop the run by itself; it is compared when the next answer is judged.
// Problem 5 is past 3, so the run ends there, and the score divides by the 5 problems reached and
// not by the limit: 4 × 100 div 5 is 80.
TEST_F(FlowTest, ANewCountTakesEffectAtOnce) {
  practice.start();
  play("R");
  play("WR");
  play("R");
  play("R");
  ASSERT_EQ(state().problemNo, 5);

  chooseLimit("3");  // already past it: the next correct answer ends the run
  EXPECT_EQ(window.problemCount, "3");
  EXPECT_EQ(window.message, texts::kCorrect);
  answerRight();
  EXPECT_EQ(window.message, scoreText(80));  // 4 of 5
  EXPECT_EQ(window.problemsShown, 5);
}

TEST_F(FlowTest, GoingBackTo100LetsTheRunGoOn) {
  chooseLimit("3");
  practice.start();
  play("R");
  play("R");
  // The fake's reply is still "3", yet this second toggle goes back to 100. With the limit of 3 in
  // force, the third right answer would have ended the run in red.
  practice.toggleProblemCount();  // back to 100
  play("R");
  EXPECT_EQ(state().problemNo, 4);
  EXPECT_NE(window.colour, MessageColour::Red);
}

// --- judging before the first start ---

TEST_F(FlowTest, AWrongAnswerBeforeTheFirstStartLeavesTheRateAtZero) {
  window.focus = Box::Numerator;  // clicked into the numerator box
  typeText("3");                      // its release opens the gate
  pressKey(Key::Enter);

  EXPECT_EQ(window.message, texts::kWrong);
  // The problem number is still 0 here, so there is nothing to divide by and the rate has to stay
  // 0.
  EXPECT_EQ(state().ratePercent, 0);
  EXPECT_EQ(window.rate, "0");
  EXPECT_EQ(state().problemNo, 0);
  EXPECT_EQ(window.focus, Box::Whole);
}

TEST_F(FlowTest, ACorrectAnswerBeforeTheFirstStartGoesOnToAProblem) {
  // Before any problem the expected answer is 0, and "0" is right.
  window.focus = Box::Numerator;
  typeText("0");
  pressKey(Key::Enter);

  EXPECT_EQ(window.message, texts::kCorrect);
  EXPECT_EQ(state().correctCount, 0);  // no first try before a start
  EXPECT_EQ(state().ratePercent, 0);
  EXPECT_EQ(state().problemNo, 1);
  EXPECT_EQ(window.problemsShown, 1);
  EXPECT_EQ(window.rate, "0");
  EXPECT_EQ(window.focus, Box::Whole);
}

TEST_F(FlowTest, AnEndBeforeTheFirstStartScoresZero) {
  chooseLimit("0");
  window.focus = Box::Numerator;
  // An empty text reads as 0, which is the expected answer before any problem. The call is still
  // needed for its key release, which opens the gate for the Enter below.
  typeText("");
  pressKey(Key::Enter);

  EXPECT_EQ(window.message, scoreText(0));
  EXPECT_EQ(window.colour, MessageColour::Red);
  // The end sets the number to 1 even though no problem was made, just as it does after a real
  // run.
  EXPECT_EQ(state().problemNo, 1);
  EXPECT_EQ(window.problemsShown, 0);
}

}  // namespace
}  // namespace tavik::testing
