// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

// The texts of the record window's chart, its run detail and its PDF (UTF-8).
// %1, %2 are filled in where they stand.
namespace tavik::record_view_texts {

// Between the kind and its options in a legend entry and a hint.
inline constexpr std::string_view kOptionSeparator = "・";
// The title over the score axis, written upright above it.
inline constexpr std::string_view kScoreTitle = "点";
inline constexpr std::string_view kDayAxis = "日づけ";
// %1, %2 the years the axis spans.
inline constexpr std::string_view kDayAxisOneYear = "日づけ（%1年）";
inline constexpr std::string_view kDayAxisYears = "日づけ（%1年〜%2年）";
// A tick on the first of a month, and on new year's day.
inline constexpr std::string_view kMonthTick = "%1月";
inline constexpr std::string_view kYearTick = "%1年";
// %1 is the day whose hours the axis shows.
inline constexpr std::string_view kHourAxis = "%1 の 時こく";
inline constexpr std::string_view kHourAxisDate = "yyyy年M月d日";
// The marker of a run not finished yet, explained under the legend.
inline constexpr std::string_view kUnfinishedLegend =
    "白ぬきの しるし: とちゅうの回（それまでに 1回目で できた わりあい）";
// The hint of a point: %1 the time, %2 kind and options, %3 the score.
inline constexpr std::string_view kHintFinished = "%1\n%2\n%3点";
// %3 the rate so far, %4 problems done, %5 problems in the run.
inline constexpr std::string_view kHintUnfinished = "%1\n%2\n%3点（とちゅう: %4 / %5 問）";
inline constexpr std::string_view kHintTime = "yyyy/M/d H:mm";

// The window with the answers of one run, opened by a double-click on it.
inline constexpr std::string_view kRunDetailCaption = "きろく: 1回の こたえ";
// %1 the time, %2 kind and options, %3 how far and the score.
inline constexpr std::string_view kRunDetailHeading = "%1　%2　%3";
inline constexpr std::string_view kRunDetailScore = "%1点";
inline constexpr std::string_view kRunDetailUnfinished = "とちゅう（%1 / %2 問）";
inline constexpr std::array<std::string_view, 7> kRunDetailColumns = {
    "問題番号", "問題", "正解", "入力", "判定", "1回目", "答を見た"};

// The record on paper.
inline constexpr std::string_view kSavePdfButton = "PDFで保存";
inline constexpr std::string_view kSavePdfTitle = "PDFで保存";
inline constexpr std::string_view kPdfFilter = "PDF (*.pdf)";
inline constexpr std::string_view kPdfDefaultName = "きろく.pdf";
// %1 the time it was written.
inline constexpr std::string_view kPdfHeading = "きろく（%1）";
inline constexpr std::string_view kPdfTime = "yyyy年M月d日 H:mm";
// %1 the file, %2 the system's reason.
inline constexpr std::string_view kCannotSavePdf = "ファイル %1 に 保存できません（%2）";
inline constexpr std::string_view kPdfSaved = "保存しました: %1";

}  // namespace tavik::record_view_texts
