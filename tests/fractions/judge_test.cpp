// SPDX-License-Identifier: GPL-3.0-or-later
#include "fractions/judge.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>

#include "tests/fractions/reference.h"

namespace tavik {

std::ostream& operator<<(std::ostream& out, Outcome outcome) {
  switch (outcome) {
    case Outcome::Correct: return out << "Correct";
    case Outcome::Simplify: return out << "Simplify";
    case Outcome::Wrong: return out << "Wrong";
  }
  return out << "?";
}

namespace {

struct JudgeCase {
  Answer answer;
  Entry entry;
  Outcome expected;
};

constexpr auto C = Outcome::Correct;
constexpr auto S = Outcome::Simplify;
constexpr auto W = Outcome::Wrong;

void expectJudged(const JudgeCase& c) {
  SCOPED_TRACE(testing::Message() << "answer (" << c.answer.whole << ", " << c.answer.den
                                  << ", " << c.answer.num << "), entry (" << c.entry.whole
                                  << ", " << c.entry.den << ", " << c.entry.num << ")");
  const Entry entry = c.entry;
  const Answer answer = c.answer;
  EXPECT_EQ(judgeAnswer(entry, answer), c.expected);
  EXPECT_EQ(entry, c.entry);
  EXPECT_EQ(answer, c.answer);
}

// Entries as the learner types them: (whole, den, num).
const JudgeCase kOrdinaryCases[] = {
    // A fraction answer, 1 1/2.
    {{1, 2, 1}, {1, 2, 1}, C},
    {{1, 2, 1}, {0, 2, 3}, S},  // improper
    {{1, 2, 1}, {1, 4, 2}, S},  // not in lowest terms
    {{1, 2, 1}, {0, 4, 6}, S},  // both
    {{1, 2, 1}, {0, 4, 2}, W},
    {{1, 2, 1}, {1, 0, 0}, W},
    {{1, 2, 1}, {1, 2, 0}, W},
    {{1, 2, 1}, {1, 1, 1}, W},
    {{1, 2, 1}, {0, 0, 3}, W},  // a numerator without a denominator
    {{1, 2, 1}, {1, 6, 3}, S},
    {{1, 2, 1}, {1, 6, 4}, W},
    // Negative entries reduce by the signed gcd.
    {{0, 2, 1}, {0, -4, -2}, S},
    {{1, 2, 1}, {1, -4, -2}, S},
    {{0, 2, 1}, {0, -2, -1}, S},
    {{0, 2, 1}, {0, 4, -2}, W},
    {{0, 2, 1}, {0, -4, 2}, W},
    {{0, 2, 1}, {0, 2, -1}, W},
    {{0, 2, 1}, {-1, 2, 3}, S},  // the carry makes the whole part 0
    {{0, 2, 1}, {2, -2, 3}, W},  // carries to 1 and -1/2 remains
    // A whole-number answer, 2.
    {{2, 0, 0}, {2, 0, 0}, C},  // both fraction boxes empty
    {{2, 0, 0}, {0, 3, 6}, S},
    {{2, 0, 0}, {1, 3, 3}, S},
    {{2, 0, 0}, {2, 5, 0}, S},  // a stray denominator
    {{2, 0, 0}, {2, 1, 0}, S},
    {{2, 0, 0}, {3, 0, 0}, W},
    {{2, 0, 0}, {0, 0, 2}, W},
    {{2, 0, 0}, {0, 1, 2}, S},
    {{2, 0, 0}, {0, -3, -6}, S},
    {{2, 0, 0}, {4, -1, 2}, S},
    // Zero.
    {{0, 0, 0}, {0, 0, 0}, C},  // nothing typed, or "0" in the whole box
    {{0, 0, 0}, {0, 5, 0}, S},
    {{0, 0, 0}, {0, 5, 5}, W},
    {{0, 0, 0}, {1, -3, 3}, S},
};

TEST(JudgeAnswer, OrdinaryEntries) {
  for (const JudgeCase& c : kOrdinaryCases) expectJudged(c);
}

constexpr std::int32_t kFib46 = 1836311903;
constexpr std::int32_t kFib45 = 1134903170;

// Any three int32 values are judged without a trap, an overflow or a long
// search. Arithmetic is exact: an entry whose value leaves the 32-bit range
// cannot equal an answer.
const JudgeCase kExtremeCases[] = {
    // INT_MIN div -1 and INT_MIN mod -1.
    {{0, 2, 1}, {0, -1, INT_MIN}, W},
    {{0, 2, 1}, {INT_MIN, -1, INT_MIN}, W},
    // Its value is exactly 5: INT_MIN + 5 plus 2^31.
    {{5, 0, 0}, {INT_MIN + 5, -1, INT_MIN}, S},
    {{0, 0, 0}, {INT_MIN, -1, INT_MIN}, S},
    // A carry beyond the range never equals an answer; wrapped to 32 bits it
    // would have matched.
    {{INT_MAX - 2, 0, 0}, {INT_MIN, -1, 3}, W},
    {{2, 0, 0}, {INT_MAX, 1, INT_MAX}, W},
    {{INT_MAX, 0, 0}, {INT_MAX, 1, 1}, W},
    {{INT_MAX, 0, 0}, {INT_MAX - 1, 1, 1}, S},
    // Huge denominators and numerators.
    {{0, 2, 1}, {0, INT_MIN, -1073741824}, S},
    {{0, 2, 1}, {0, 2147483646, 1073741823}, S},
    {{0, 2, 1}, {0, -2147483646, -1073741823}, S},
    {{0, 2, 1}, {0, -2147483646, 1073741823}, W},
    {{0, 2, 1}, {0, INT_MIN, INT_MIN + 1}, W},
    {{0, 2, 1}, {0, INT_MAX, INT_MIN}, W},
    {{0, 2, 1}, {INT_MAX, INT_MIN, INT_MAX}, W},
    {{0, 2, 1}, {0, INT_MAX, 1}, W},
    {{1, 0, 0}, {0, INT_MIN, INT_MIN}, S},
    {{1, 0, 0}, {0, INT_MAX, INT_MAX}, S},
    {{0, 0, 0}, {INT_MIN, INT_MIN, INT_MIN}, W},
    // Coprime giants: the slowest pairs for Euclid, and not reducible.
    {{0, 2, 1}, {0, kFib46, kFib45}, W},
    {{0, kFib46, kFib45}, {0, kFib46, kFib45}, C},
    {{0, kFib46, kFib45}, {0, -kFib46, -kFib45}, S},
    // Equal in value, but the steps never borrow from the whole part.
    {{0, kFib46, kFib45}, {1, kFib46, kFib45 - kFib46}, W},
    {{0, kFib46, kFib45}, {0, kFib46, -kFib45}, W},
};

TEST(JudgeAnswer, ExtremeEntries) {
  for (const JudgeCase& c : kExtremeCases) expectJudged(c);
}

// Answers out of normal form never come from the generator; they are still
// judged by the steps as they stand.
const JudgeCase kUnusualAnswerCases[] = {
    {{0, 4, 2}, {0, 8, 4}, W},    // 8/4 reduces to 2/1, not to 4/2
    {{0, 4, 2}, {0, 4, 2}, C},
    {{0, -2, 1}, {0, -4, 2}, S},  // the gcd of -4 and 2 is 2
    {{0, 2, -1}, {0, 4, -2}, W},  // the gcd of 4 and -2 is -2: (-2, 1)
    {{0, -2, 1}, {0, 4, -2}, S},
    {{0, 0, 5}, {0, 3, 1}, W},
    {{INT_MIN, INT_MIN, INT_MIN}, {0, INT_MIN, INT_MIN}, W},
};

TEST(JudgeAnswer, UnusualAnswersFollowTheSteps) {
  for (const JudgeCase& c : kUnusualAnswerCases) {
    EXPECT_EQ(c.expected, reference::judgeEntry(c.entry, c.answer)) << "bad table row";
    expectJudged(c);
  }
}

// Every small entry against a range of answers, compared with the four steps
// carried out literally.
TEST(JudgeAnswer, AgreesWithTheStepsOnEverySmallEntry) {
  const Answer answers[] = {
      {0, 0, 0}, {2, 0, 0}, {0, 2, 1},  {1, 2, 1},   {3, 7, 5}, {0, 12, 7},   {1, 5, 4},
      {0, 4, 2}, {0, -2, 1}, {1, 2, -1}, {-1, 3, 2}, {0, 0, 5}, {-2, 0, 0}, {0, 6, 9}};
  int simplify = 0;
  for (const Answer& answer : answers) {
    for (std::int32_t w = -4; w <= 4; ++w) {
      for (std::int32_t d = -26; d <= 26; ++d) {
        for (std::int32_t n = -26; n <= 26; ++n) {
          const Entry entry{w, d, n};
          const Outcome outcome = judgeAnswer(entry, answer);
          ASSERT_EQ(outcome, reference::judgeEntry(entry, answer))
              << "answer (" << answer.whole << ", " << answer.den << ", " << answer.num
              << "), entry (" << w << ", " << d << ", " << n << ")";
          if (outcome == Outcome::Simplify) ++simplify;
        }
      }
    }
  }
  EXPECT_GT(simplify, 1000);  // the table really reaches the reducing step
}

}  // namespace
}  // namespace tavik
