// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "fractions/generator.h"

namespace tavik::print_texts {

// The print button's own texts, as the teacher sees them (UTF-8). The two
// questions join their lines with a carriage return, a line feed and a
// further line feed.
inline constexpr std::string_view kInformationLine1 = "このボタンは、問題を印刷するボタンです。";
inline constexpr std::string_view kInformationLine2 = "問題数を決めてから選んでください";
inline constexpr std::string_view kWarningLine1 = "このボタンは　問題を印刷するボタンです。";
inline constexpr std::string_view kWarningLine2 = "印刷を開始しますか？";
inline constexpr std::string_view kInformationTitle = "情報";
inline constexpr std::string_view kInformationOk = "OK";
inline constexpr std::string_view kWarningTitle = "警告";
inline constexpr std::string_view kWarningYes = "はい(&Y)";
inline constexpr std::string_view kWarningNo = "いいえ(&N)";
inline constexpr std::string_view kPrintingMessage = "印刷中です";
inline constexpr std::string_view kName = "なまえ";
inline constexpr std::string_view kEquals = "＝";

// The sign printed between the operands, full width; reducing has none.
constexpr std::string_view operatorSign(Operator op) {
  switch (op) {
    case Operator::Plus: return "＋";
    case Operator::Minus: return "－";
    case Operator::Times: return "×";
    case Operator::DividedBy: return "÷";
    case Operator::None: break;
  }
  return "";
}
inline constexpr std::string_view kFontName = "ＭＳゴシック";
inline constexpr std::string_view kInformationText =
    "このボタンは、問題を印刷するボタンです。\r\n\n問題数を決めてから選んでください";
inline constexpr std::string_view kWarningText =
    "このボタンは　問題を印刷するボタンです。\r\n\n印刷を開始しますか？";
inline constexpr int kFontSize = 20;  // points

// Reports of the printing service. The error box adds the full stop.
inline constexpr std::string_view kNoPrinter =
    "印刷先がありません。印刷の設定で、プリンタかPDFファイルへの出力を選んでください";
inline constexpr std::string_view kCannotBegin = "印刷を始められません: ";
inline constexpr std::string_view kJobFailed = "印刷できませんでした: ";
// A set-up dialog cancelled over a file that exists already; %s is the file.
inline constexpr std::string_view kFileKept =
    "印刷の設定が取り消されたので、ファイル %s はそのままにしました";

inline std::string fileKept(std::string_view file) {
  const std::size_t at = kFileKept.find("%s");
  std::string text(kFileKept.substr(0, at));
  text += file;
  text += kFileKept.substr(at + 2);
  return text;
}

}  // namespace tavik::print_texts
