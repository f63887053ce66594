// SPDX-License-Identifier: GPL-3.0-or-later
#include "practice/spoken_texts.h"

#include "practice/texts.h"

namespace tavik::spoken_texts {

std::string numberReading(std::int32_t whole, std::int32_t den, std::int32_t num) {
  if (den == 0) return std::to_string(whole);
  std::string reading;
  if (whole != 0) {
    reading += std::to_string(whole);
    reading += kAnd;
  }
  reading += std::to_string(den);
  reading += kFractionOf;
  reading += std::to_string(num);
  return reading;
}

std::string problemReading(const Problem& problem, Operator op) {
  std::string reading = numberReading(problem.whole1, problem.den1, problem.num1);
  std::string_view word;
  switch (op) {
    case Operator::Plus: word = kPlus; break;
    case Operator::Minus: word = kMinus; break;
    case Operator::Times: word = kTimes; break;
    case Operator::DividedBy: word = kDividedBy; break;
    case Operator::None:
      reading += ' ';
      reading += kReduce;
      return reading;
  }
  reading += ' ';
  reading += word;
  reading += ' ';
  reading += numberReading(problem.whole2, problem.den2, problem.num2);
  return reading;
}

std::string answerReading(const Answer& answer) {
  return numberReading(answer.whole, answer.den, answer.num);
}

bool spokenAsItAppears(std::string_view message) {
  return message == texts::kCorrect || message == texts::kSimplify || message == texts::kWrong ||
         (message.starts_with(texts::kScoreBefore) && message.ends_with(texts::kScoreAfter));
}

}  // namespace tavik::spoken_texts
