// SPDX-License-Identifier: GPL-3.0-or-later
// How the problem, the revealed answer and the message line are read aloud.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "fractions/generator.h"
#include "fractions/problem_names.h"
#include "fractions/random.h"
#include "practice/spoken_texts.h"

namespace tavik {
namespace {

using spoken_texts::answerReading;
using spoken_texts::problemReading;
using spoken_texts::spokenAsItAppears;

TEST(SpokenTexts, ProblemsReadDenominatorFirst) {
  struct Case {
    Problem problem;
    Operator op;
    std::string_view reading;
  };
  const Case cases[] = {
      {{0, 4, 3, 0, 4, 6}, Operator::Plus, "4分の3 たす 4分の6"},
      {{1, 4, 3, 0, 6, 5}, Operator::Minus, "1と4分の3 ひく 6分の5"},
      {{2, 3, 1, 1, 5, 2}, Operator::Times, "2と3分の1 かける 1と5分の2"},
      {{0, 7, 2, 0, 9, 4}, Operator::DividedBy, "7分の2 わる 9分の4"},
      {{0, 12, 10, 0, 0, 0}, Operator::None, "12分の10 を約分"},
      {{3, 8, 6, 0, 0, 0}, Operator::None, "3と8分の6 を約分"},
      // An operand without a fraction part is its whole number, 0 included.
      {{2, 0, 0, 0, 0, 0}, Operator::Times, "2 かける 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(problemReading(c.problem, c.op), c.reading);
  }
}

TEST(SpokenTexts, AnswersReadLikeTheProblem) {
  struct Case {
    Answer answer;
    std::string_view reading;
  };
  const Case cases[] = {
      {{0, 4, 3}, "4分の3"},
      {{1, 4, 3}, "1と4分の3"},
      {{2, 0, 0}, "2"},
      {{0, 0, 0}, "0"},
      {{10, 11, 10}, "10と11分の10"},
  };
  for (const Case& c : cases) EXPECT_EQ(answerReading(c.answer), c.reading);
}

// Every kind's generated problems read with the word of their operator, a
// Reduce problem with one number only.
TEST(SpokenTexts, EveryKindReadsItsOperator) {
  const std::string_view words[] = {"たす", "ひく", "たす", "ひく", "かける", "わる", "を約分"};
  Random random;
  for (int kind = 0; kind < kProblemKindCount; ++kind) {
    for (const int withWhole : {0, 1}) {
      random.seed(static_cast<std::uint64_t>(1000 + kind * 10 + withWhole));
      const GeneratedProblem generated =
          generateProblem({problemKindFromIndex(kind), withWhole, 1}, random);
      const std::string reading = problemReading(generated.problem, generated.op);
      SCOPED_TRACE(std::string(kindName(problemKindFromIndex(kind))) + ": " + reading);
      const std::string_view word = words[kind];
      ASSERT_NE(reading.find(word), std::string::npos);
      // The word stands between the two numbers, or after the one to reduce.
      const std::size_t at = reading.find(" " + std::string(word));
      ASSERT_NE(at, std::string::npos);
      EXPECT_EQ(reading.substr(0, at),
                spoken_texts::numberReading(generated.problem.whole1, generated.problem.den1,
                                            generated.problem.num1));
      if (kind == static_cast<int>(ProblemKind::Reduce)) {
        EXPECT_EQ(at + 1 + word.size(), reading.size());
      }
    }
  }
}

TEST(SpokenTexts, OnlyJudgementsAndTheScoreAreSpokenAsTheyAppear) {
  struct Case {
    std::string_view message;
    bool spoken;
  };
  const Case cases[] = {
      {"せいかいです！！", true},
      {"もっとかんたんにできます", true},
      {"ちがうよ！", true},
      {"おしまいです。80点でした。", true},
      {"おしまいです。0点でした。", true},
      {"分子のわくでﾘﾀｰﾝで判定開始", false},
      {"問題を選んでｽﾀｰﾄﾎﾞﾀﾝ！", false},
      {"ちがうよ", false},  // not the judgement's text byte for byte
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(spokenAsItAppears(c.message), c.spoken) << c.message;
}

}  // namespace
}  // namespace tavik
