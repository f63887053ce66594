// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "practice/texts.h"

// What a screen reader says for each control (UTF-8). The learner never sees
// these: they name the boxes, pictures and glyph buttons that show no text of
// their own.
namespace tavik::accessible_texts {

// The mixed numbers; each part is named "<number>の整数部分", "<number>の分子"
// and "<number>の分母".
inline constexpr std::string_view kFirstNumber = "1つめの数";
inline constexpr std::string_view kSecondNumber = "2つめの数";
inline constexpr std::string_view kEntryNumber = "答え";
inline constexpr std::string_view kAnswerNumber = "正解";
inline constexpr std::string_view kWholePart = "の整数部分";
inline constexpr std::string_view kNumerator = "の分子";
inline constexpr std::string_view kDenominator = "の分母";

inline constexpr std::string_view kOperator = "計算の記号";
inline constexpr std::string_view kProblemCount = "問題数";
inline constexpr std::string_view kProblemNumber = "何問目";
inline constexpr std::string_view kRate = "正答率";
inline constexpr std::string_view kMessageLine = "メッセージ";
inline constexpr std::string_view kHelpButton = "つかいかた";
inline constexpr std::string_view kPrintButton = "印刷";

// The picture is named after what it shows.
inline constexpr std::string_view kCorrectPicture = "まる";
inline constexpr std::string_view kWrongPicture = "ばつ";
inline constexpr std::string_view kMascotPicture = "マスコット";

// The name of the picture loaded from that file: the tick and the cross of
// a judgement, and the mascot for everything else.
constexpr std::string_view pictureName(std::string_view fileName) {
  if (fileName == texts::kCorrectPicture) return kCorrectPicture;
  if (fileName == texts::kWrongPicture) return kWrongPicture;
  return kMascotPicture;
}

}  // namespace tavik::accessible_texts
