// SPDX-License-Identifier: GPL-3.0-or-later
// A picture or sound file that cannot be opened is reported, and the rest of
// the click or key press is still handled: nothing the learner did is lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/practice/practice_fixture.h"

namespace tavik::testing {
namespace {

// Puts file names into the fake window's missing set and then plays ordinary key presses, so that
// a picture or sound request logs an error box and returns while the practice carries on. The
// fixture's constructor has already run initialise() by then, so mascot.bmp was shown once without
// an error and the list of error boxes starts empty. The tests then check messages, focus, score
// and flags after the failure. reported() searches inside the error texts because the fake wraps
// the name, as in "cannot open maru1.bmp.".
class MissingFileTest : public PracticeTest {
 protected:
  void missingFile(const std::string& file) { window.missing.insert(file); }
  bool reported(const std::string& file) const {
    for (const std::string& text : window.errorBoxes) {
      if (text.find(file) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(MissingFileTest, ACorrectAnswerIsCountedWithoutItsPicture) {
  missingFile("maru1.bmp");
  practice.start();
  answerRight();

  EXPECT_TRUE(reported("maru1.bmp"));
  EXPECT_EQ(window.message, texts::kCorrect);
  EXPECT_EQ(window.sound, "maru1.wav");
  EXPECT_EQ(state().correctCount, 1);
  EXPECT_EQ(state().problemNo, 2);
  EXPECT_EQ(window.problemNumber, "2");
  EXPECT_EQ(window.rate, "100");
  EXPECT_EQ(window.focus, Box::Whole);
  EXPECT_EQ(practice.entry(), Entry{});
  // The flag follows the judgement, not the file: it goes down although maru1.bmp was not drawn
  // and the fake still holds mascot.bmp.
  EXPECT_FALSE(state().mascotShown);
}

TEST_F(MissingFileTest, ACorrectAnswerIsCountedWithoutItsSound) {
  missingFile("maru1.wav");
  practice.start();
  answerRight();

  EXPECT_TRUE(reported("maru1.wav"));
  EXPECT_EQ(window.picture, "maru1.bmp");
  EXPECT_EQ(state().correctCount, 1);
  EXPECT_EQ(state().problemNo, 2);
  EXPECT_EQ(window.focus, Box::Whole);
}

TEST_F(MissingFileTest, AWrongAnswerStillCostsTheFirstTryAndShowsTheRate) {
  missingFile("batu1.bmp");
  missingFile("batu1.wav");
  practice.start();
  answerRight();
  answerWrong();

  EXPECT_TRUE(reported("batu1.bmp"));
  EXPECT_TRUE(reported("batu1.wav"));
  EXPECT_EQ(window.message, texts::kWrong);
  EXPECT_FALSE(state().firstTry);
  // One first-try answer in two problems: 1 × 100 div 2. The rate is updated although both the
  // picture and the sound failed.
  EXPECT_EQ(window.rate, "50");
  EXPECT_EQ(window.focus, Box::Whole);
  answerRight();
  EXPECT_EQ(state().correctCount, 1);  // the wrong try still cost the problem
}

TEST_F(MissingFileTest, EnterStillMovesOnAndJudgesWithoutItsSound) {
  missingFile("p.wav");
  practice.start();
  const Typed right = rightEntry(answer());

  typeText(right.whole);
  pressKey(Key::Enter);
  EXPECT_EQ(window.focus, Box::Denominator);
  typeText(right.denominator);
  pressKey(Key::Enter);
  EXPECT_EQ(window.focus, Box::Numerator);
  typeText(right.numerator);
  pressKey(Key::Enter);

  // One error per Enter: the stroke that typeText sends asks for no sound, so three boxes mean
  // exactly three Enters.
  EXPECT_EQ(window.errorBoxes.size(), 3u);
  EXPECT_EQ(window.message, texts::kCorrect);
  EXPECT_EQ(window.sound, "maru1.wav");
  EXPECT_EQ(state().correctCount, 1);
  EXPECT_EQ(state().problemNo, 2);
}

TEST_F(MissingFileTest, AHeldEnterIsStillJudgedOnceWithoutItsSound) {
  missingFile("p.wav");
  practice.start();
  window.focus = Box::Numerator;
  typeText("99999");
  // keyDown without keyUp is a held key. The release inside typeText opened the gate, so this
  // first Enter judges 99999 and sends the focus to the whole box; the fourth finds the gate shut
  // because no release came in between.
  keyDown(Key::Enter);
  keyDown(Key::Enter);  // now in the whole box, then the denominator box, then the numerator box behind the gate
  keyDown(Key::Enter);
  keyDown(Key::Enter);
  EXPECT_EQ(state().numeratorKeyReleased, false);
  EXPECT_EQ(window.messages.back(), texts::kStandingPrompt);
  EXPECT_EQ(std::count(window.messages.begin(), window.messages.end(), std::string(texts::kWrong)),
            1);
}

TEST_F(MissingFileTest, RevealingWithoutTheMascotStillOffersTheNextProblem) {
  missingFile("mascot.bmp");
  practice.start();
  answerWrong();
  practice.revealOrNext();

  EXPECT_TRUE(reported("mascot.bmp"));
  EXPECT_EQ(window.answerButtonCaption, texts::kNextProblem);
  // The flag goes up although the drawing failed and the fake still shows batu1.bmp, so it does
  // not tell which picture is up.
  EXPECT_TRUE(state().mascotShown);
  EXPECT_EQ(window.message, texts::kStandingPrompt);
  EXPECT_EQ(window.rate, "0");
  practice.revealOrNext();
  EXPECT_EQ(state().problemNo, 2);
}

TEST_F(MissingFileTest, TypingAfterFeedbackWithoutTheMascotStillResetsThePrompt) {
  missingFile("mascot.bmp");
  practice.start();
  answerWrong();
  pressKey(Key::Enter);  // in the whole-part box

  EXPECT_TRUE(reported("mascot.bmp"));
  EXPECT_EQ(window.message, texts::kStandingPrompt);
  EXPECT_TRUE(state().mascotShown);
  EXPECT_EQ(window.focus, Box::Denominator);
}

// Builds its own practice because the fixture's constructor calls initialise() before a test could
// name a missing file. The limit is set to 0 beforehand so that the 100 below can only come from
// initialise().
TEST(MissingMascotAtStartTest, TheStartValuesAreStillSet) {
  FakeWindow window;
  window.missing.insert("mascot.bmp");
  window.options.level = 1;
  Random random;
  SteppingClock clock;
  Practice practice(window, random, clock);
  practice.state().problemLimit = 0;

  practice.initialise();

  EXPECT_EQ(window.errorBoxes.size(), 1u);
  EXPECT_EQ(practice.state().problemLimit, 100);
  EXPECT_EQ(practice.state().level, 1);
  EXPECT_TRUE(practice.state().mascotShown);
}

// GoogleTest accepts only letters, digits and underscores in these names, so maru1.bmp becomes
// maru1_bmp. The name must contain a dot, since the result of find is used as an index unchecked.
std::string fileTestName(const ::testing::TestParamInfo<std::string>& file) {
  std::string name = file.param;
  name[name.find('.')] = '_';
  return name;
}

// The same short run with each file missing in turn: the score is what the
// learner earned, whatever file is missing.
class EachMissingFileTest : public MissingFileTest,
                            public ::testing::WithParamInterface<std::string> {};

// The plans have to use each listed file at least once, or reported() fails. Problems 1, 3 and 5
// are right at the first try, as S does not cost it while W and V do: 3 × 100 div 5 is 60.
TEST_P(EachMissingFileTest, TheRunIsScoredAsWithAllFiles) {
  missingFile(GetParam());
  chooseLimit("5");
  practice.start();
  for (const char* plan : {"R", "WR", "SR", "VN", "R"}) play(plan);

  EXPECT_TRUE(reported(GetParam()));
  EXPECT_EQ(window.message, scoreText(60));
  EXPECT_EQ(window.colour, MessageColour::Red);
  EXPECT_EQ(window.problemsShown, 5);
}

INSTANTIATE_TEST_SUITE_P(Files, EachMissingFileTest,
                         ::testing::Values("mascot.bmp", "maru1.bmp", "batu1.bmp", "p.wav",
                                           "maru1.wav", "batu1.wav"),
                         fileTestName);

}  // namespace
}  // namespace tavik::testing
