// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fractions/generator.h"
#include "fractions/records.h"

// What a screen reader says of the practice as it goes (UTF-8): the problem
// and the revealed answer read aloud the way Japanese reads fractions, the
// denominator first ("4分の3", "1と4分の3"), and which message-line texts are
// spoken the moment they appear.
namespace tavik::spoken_texts {

inline constexpr std::string_view kFractionOf = "分の";  // "4分の3": 3 of 4 parts
inline constexpr std::string_view kAnd = "と";           // "1と4分の3"
inline constexpr std::string_view kPlus = "たす";
inline constexpr std::string_view kMinus = "ひく";
inline constexpr std::string_view kTimes = "かける";
inline constexpr std::string_view kDividedBy = "わる";
inline constexpr std::string_view kReduce = "を約分";

// A mixed number: "4分の3", "1と4分の3"; without a fraction part (den 0) the
// whole number alone, "2" or "0".
std::string numberReading(std::int32_t whole, std::int32_t den, std::int32_t num);

// The problem on display: "4分の3 たす 4分の6"; a Reduce problem (no
// operator) reads its one number and "を約分": "4分の2 を約分".
std::string problemReading(const Problem& problem, Operator op);

// The expected answer as it is revealed.
std::string answerReading(const Answer& answer);

// Whether the message line's new text is spoken as it appears: a judgement
// ("せいかいです！！", "もっとかんたんにできます", "ちがうよ！") or the score at
// the end of a run. Prompts and print reports are not: the learner meets
// them where they are, and they would talk over the judgement.
bool spokenAsItAppears(std::string_view message);

}  // namespace tavik::spoken_texts
