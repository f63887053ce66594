// SPDX-License-Identifier: GPL-3.0-or-later
// A whole practice run of 100 problems through the key handlers and the answer button,
// with right, wrong, not-simplest and revealed answers mixed, scored by the
// test on its own from what it did.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "tests/practice/practice_fixture.h"

namespace tavik::testing {
namespace {

// One plan per problem (letters as in PracticeTest::play). A problem counts
// when it is solved with neither a wrong answer nor a reveal before.
constexpr std::array<std::string_view, 10> kPlans = {"R",  "SR",  "SSR", "WR",  "SWR",
                                                      "WWR", "VN", "VR",  "WVN", "SVR"};
// The last problem: a correct answer or a reveal ends the run.
constexpr std::array<std::string_view, 6> kLastPlans = {"R", "SR", "WR", "V", "WV", "SV"};

bool counts(std::string_view plan) {
  return plan.find('W') == std::string_view::npos && plan.find('V') == std::string_view::npos;
}

class ScriptedRunTest : public PracticeTest, public ::testing::WithParamInterface<int> {};

TEST_P(ScriptedRunTest, HundredProblemsEndWithTheScoreEarned) {
  const int kind = GetParam() / 4;
  window.options = {.kind = kind, .withWhole = GetParam() % 2, .level = GetParam() / 2 % 2};
  std::mt19937 pick(static_cast<std::mt19937::result_type>(GetParam() + 1));

  practice.start();
  int counted = 0;
  for (int no = 1; no <= 100; ++no) {
    SCOPED_TRACE("problem " + std::to_string(no));
    ASSERT_EQ(window.problemNumber, std::to_string(no));
    ASSERT_EQ(window.rate, std::to_string(no == 1 ? 0 : counted * 100 / (no - 1)));
    ASSERT_EQ(window.problem->kind, static_cast<ProblemKind>(kind));

    const std::string_view plan =
        no < 100 ? kPlans[pick() % kPlans.size()] : kLastPlans[pick() % kLastPlans.size()];
    for (const char act : plan) {
      switch (act) {
        case 'R':
          answerRight();
          ASSERT_EQ(window.message.substr(0, texts::kScoreBefore.size()) == texts::kScoreBefore,
                    no == 100);
          if (no < 100) {
            ASSERT_EQ(window.message, texts::kCorrect);
          }
          break;
        case 'W':
          answerWrong();
          ASSERT_EQ(window.message, texts::kWrong);
          ASSERT_EQ(window.rate, std::to_string(counted * 100 / no));
          break;
        case 'S':
          answerNotSimplest();
          ASSERT_EQ(window.message, texts::kSimplify);
          break;
        case 'V':
          practice.revealOrNext();
          ASSERT_EQ(*window.answerPanel, answer());
          if (no < 100) {
            ASSERT_EQ(window.rate, std::to_string(counted * 100 / no));
          }
          break;
        case 'N':
          practice.revealOrNext();
          break;
      }
    }
    if (counts(plan)) ++counted;
  }

  ASSERT_GT(counted, 0);
  ASSERT_LT(counted, 100);
  EXPECT_EQ(window.message, scoreText(counted * 100 / 100));
  EXPECT_EQ(window.colour, MessageColour::Red);
  EXPECT_EQ(window.problemsShown, 100);
  EXPECT_EQ(window.problemNumber, "100");
}

// Every kind, with and without whole parts, easy and hard.
INSTANTIATE_TEST_SUITE_P(KindsAndOptions, ScriptedRunTest, ::testing::Range(0, 28));

}  // namespace
}  // namespace tavik::testing
