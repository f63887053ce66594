// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// How well it goes: one set of bands for every place that tells it (the
// mastery grid, the practice calendar, the markers of the record chart, the
// class view), so that a colour and a symbol mean the same everywhere.
namespace tavik::adaptive {

enum class Band { NotTried, Red, Yellow, LightGreen, Mastered };

// One band, all it has side by side. A skill falls in it by its estimated
// mastery (from masteryFrom on; the top band from BktParameters::mastered
// on), a day or a run by its first-try rate in whole percent (from rateFrom
// on). The symbol carries the meaning on paper printed in black and for a
// learner who does not tell the colours apart; the colours differ in
// lightness as well as in hue. Texts are UTF-8.
struct BandInfo {
  Band id;
  std::string_view key;  // stable, for files and tests
  double masteryFrom;
  int rateFrom;
  std::uint32_t rgb;  // the background, 0xRRGGBB
  bool lightText;     // white text reads on it, black does not
  std::string_view symbol;
  std::string_view word;
  // The rates of the band, as a legend under a calendar or a chart says.
  std::string_view rateRange;
};

inline constexpr std::array<BandInfo, 5> kBands = {{
    {Band::NotTried, "none", 0.0, -1, 0xffffff, false, "－", "まだ", "練習なし"},
    {Band::Red, "weak", 0.0, 0, 0xe57373, false, "×", "にがて", "50%みまん"},
    {Band::Yellow, "learning", 0.4, 50, 0xffd54f, false, "△", "れんしゅうちゅう", "50〜75%"},
    {Band::LightGreen, "nearly", 0.85, 75, 0x9ccc65, false, "○", "もうすこし", "75〜90%"},
    {Band::Mastered, "mastered", 0.95, 90, 0x2e7d32, true, "◎", "できる", "90%いじょう"},
}};

const BandInfo& bandInfo(Band band);

// The band of right out of total by the first-try rate (whole numbers only:
// 90 % exactly is in the upper band); no problem at all is NotTried.
Band bandOfRate(std::int64_t right, std::int64_t total);

}  // namespace tavik::adaptive
