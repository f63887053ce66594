// A picture or sound file that cannot be opened is reported, and the rest of
// the click or key press is still handled: nothing the learner did is lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/practice/practice_fixture.h"

namespace tavik::testing {
namespace {

class MissingFileTest : public PracticeTest {
 protected:
  void Missing(const std::string& file) { window.missing.insert(file); }
  bool Reported(const std::string& file) const {
    for (const std::string& text : window.errorBoxes) {
      if (text.find(file) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(MissingFileTest, ACorrectAnswerIsCountedWithoutItsPicture) {
  Missing("maru1.bmp");
  practice.StartPractice();
  AnswerRight();

  EXPECT_TRUE(Reported("maru1.bmp"));
  EXPECT_EQ(window.message, texts::kCorrect);
  EXPECT_EQ(window.sound, "maru1.wav");
  EXPECT_EQ(state().CorrectCount, 1);
  EXPECT_EQ(state().ProblemNo, 2);
  EXPECT_EQ(window.edit15, "2");
  EXPECT_EQ(window.edit16, "100");
  EXPECT_EQ(window.focus, Box::Whole);
  EXPECT_EQ(practice.records().entry, Entry{});
  EXPECT_FALSE(state().MascotShown);
}

TEST_F(MissingFileTest, ACorrectAnswerIsCountedWithoutItsSound) {
  Missing("maru1.wav");
  practice.StartPractice();
  AnswerRight();

  EXPECT_TRUE(Reported("maru1.wav"));
  EXPECT_EQ(window.picture, "maru1.bmp");
  EXPECT_EQ(state().CorrectCount, 1);
  EXPECT_EQ(state().ProblemNo, 2);
  EXPECT_EQ(window.focus, Box::Whole);
}

TEST_F(MissingFileTest, AWrongAnswerStillCostsTheFirstTryAndShowsTheRate) {
  Missing("batu1.bmp");
  Missing("batu1.wav");
  practice.StartPractice();
  AnswerRight();
  AnswerWrong();

  EXPECT_TRUE(Reported("batu1.bmp"));
  EXPECT_TRUE(Reported("batu1.wav"));
  EXPECT_EQ(window.message, texts::kWrong);
  EXPECT_FALSE(state().FirstTry);
  EXPECT_EQ(window.edit16, "50");
  EXPECT_EQ(window.focus, Box::Whole);
  AnswerRight();
  EXPECT_EQ(state().CorrectCount, 1);  // the wrong try still cost the problem
}

TEST_F(MissingFileTest, EnterStillMovesOnAndJudgesWithoutItsSound) {
  Missing("p.wav");
  practice.StartPractice();
  const Typed right = RightEntry(answer());

  Type(right.whole);
  Press(Key::Enter);
  EXPECT_EQ(window.focus, Box::Denominator);
  Type(right.denominator);
  Press(Key::Enter);
  EXPECT_EQ(window.focus, Box::Numerator);
  Type(right.numerator);
  Press(Key::Enter);

  EXPECT_EQ(window.errorBoxes.size(), 3u);
  EXPECT_EQ(window.message, texts::kCorrect);
  EXPECT_EQ(window.sound, "maru1.wav");
  EXPECT_EQ(state().CorrectCount, 1);
  EXPECT_EQ(state().ProblemNo, 2);
}

TEST_F(MissingFileTest, AHeldEnterIsStillJudgedOnceWithoutItsSound) {
  Missing("p.wav");
  practice.StartPractice();
  window.focus = Box::Numerator;
  Type("99999");
  Down(Key::Enter);
  Down(Key::Enter);  // now in Edit7, then Edit8, then Edit9 behind the gate
  Down(Key::Enter);
  Down(Key::Enter);
  EXPECT_EQ(state().NumeratorKeyReleased, false);
  EXPECT_EQ(window.messages.back(), texts::kStandingPrompt);
  EXPECT_EQ(std::count(window.messages.begin(), window.messages.end(), std::string(texts::kWrong)),
            1);
}

TEST_F(MissingFileTest, RevealingWithoutTheMascotStillOffersTheNextProblem) {
  Missing("mascot.bmp");
  practice.StartPractice();
  AnswerWrong();
  practice.Button2Click();

  EXPECT_TRUE(Reported("mascot.bmp"));
  EXPECT_EQ(window.button2Caption, texts::kNextProblem);
  EXPECT_TRUE(state().MascotShown);
  EXPECT_EQ(window.message, texts::kStandingPrompt);
  EXPECT_EQ(window.edit16, "0");
  practice.Button2Click();
  EXPECT_EQ(state().ProblemNo, 2);
}

TEST_F(MissingFileTest, TypingAfterFeedbackWithoutTheMascotStillResetsThePrompt) {
  Missing("mascot.bmp");
  practice.StartPractice();
  AnswerWrong();
  Press(Key::Enter);  // in Edit7

  EXPECT_TRUE(Reported("mascot.bmp"));
  EXPECT_EQ(window.message, texts::kStandingPrompt);
  EXPECT_TRUE(state().MascotShown);
  EXPECT_EQ(window.focus, Box::Denominator);
}

TEST(MissingMascotAtStartTest, TheStartValuesAreStillSet) {
  FakeWindow window;
  window.missing.insert("mascot.bmp");
  window.options.Level = 1;
  Random random;
  SteppingClock clock;
  Practice practice(window, random, clock);
  practice.state().ProblemLimit = 0;

  practice.Initialise();

  EXPECT_EQ(window.errorBoxes.size(), 1u);
  EXPECT_EQ(practice.state().ProblemLimit, 100);
  EXPECT_EQ(practice.state().Level, 1);
  EXPECT_TRUE(practice.state().MascotShown);
}

std::string FileTestName(const ::testing::TestParamInfo<std::string>& file) {
  std::string name = file.param;
  name[name.find('.')] = '_';
  return name;
}

// The same short run with each file missing in turn: the score is what the
// learner earned, whatever file is missing.
class EachMissingFileTest : public MissingFileTest,
                            public ::testing::WithParamInterface<std::string> {};

TEST_P(EachMissingFileTest, TheRunIsScoredAsWithAllFiles) {
  Missing(GetParam());
  ChooseLimit("5");
  practice.StartPractice();
  for (const char* plan : {"R", "WR", "SR", "VN", "R"}) Play(plan);

  EXPECT_TRUE(Reported(GetParam()));
  EXPECT_EQ(window.message, Score(60));
  EXPECT_EQ(window.colour, MessageColour::Red);
  EXPECT_EQ(window.problemsShown, 5);
}

INSTANTIATE_TEST_SUITE_P(Files, EachMissingFileTest,
                         ::testing::Values("mascot.bmp", "maru1.bmp", "batu1.bmp", "p.wav",
                                           "maru1.wav", "batu1.wav"),
                         FileTestName);

}  // namespace
}  // namespace tavik::testing
