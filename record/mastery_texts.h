// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

// The texts of the record window's にがて part (UTF-8): the mastery grid, the
// practice calendar and the button that starts a にがて run. %1, %2 … are
// filled in where they stand.
namespace tavik::mastery_texts {

inline constexpr std::string_view kPracticeWeakButton = "にがてを練習";
inline constexpr std::string_view kHintPracticeWeak =
    "きろくから、にがてな 問題と まちがえた 問題を えらんで 練習します";
inline constexpr std::string_view kHintPracticeFirst =
    "まだ きろくが ありません。さきに ふつうの 練習を してね";

inline constexpr std::string_view kGridTitle = "どれくらい できるかな";
inline constexpr std::string_view kCalendarTitle = "練習カレンダー（8週間）";

// One symbol and one word per band, so that colour is never the only sign.
// In the order of adaptive::Band: まだ, red, yellow, light green, mastered.
inline constexpr std::array<std::string_view, 5> kBandSymbols = {"－", "×", "△", "○", "◎"};
inline constexpr std::array<std::string_view, 5> kBandWords = {
    "まだ", "にがて", "れんしゅうちゅう", "もうすこし", "できる"};

// A cell of the grid: %1 the kind, %2 whole-part option, %3 level, %4 symbol,
// %5 word.
inline constexpr std::string_view kCellHead = "%1・%2・%3：%4 %5";
// %1 the last day practised, %2 the first-try rate in percent, %3 right at
// the first try, %4 problems, %5 problems due.
inline constexpr std::string_view kCellTried =
    "。さいごに 練習した日 %1、1回目で できた わりあい %2%（%4問中 %3問）、ふくしゅうする 問題 %5問";
inline constexpr std::string_view kCellNotTried = "。まだ 練習していません";
inline constexpr std::string_view kCellClick = "。おすと この 問題で 練習を はじめます";

// The calendar. %1 the date, %2 problems, %3 first-try rate in percent.
inline constexpr std::string_view kDayPractised = "%1：%2問、1回目で できた わりあい %3%";
inline constexpr std::string_view kDayNone = "%1：練習なし";
// Day bands in the order of adaptive::DayBand: none, < 75 %, 75–90 %, ≥ 90 %.
inline constexpr std::array<std::string_view, 4> kDayBandSymbols = {"", "△", "○", "◎"};
inline constexpr std::array<std::string_view, 4> kDayLegend = {
    "練習なし", "75%みまん", "75〜90%", "90%いじょう"};
inline constexpr std::array<std::string_view, 7> kWeekdays = {"日", "月", "火", "水",
                                                              "木", "金", "土"};
// A date as the hints show it: M月d日（曜）.
inline constexpr std::string_view kDateFormat = "%1月%2日（%3）";

}  // namespace tavik::mastery_texts
