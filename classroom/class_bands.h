// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <array>
#include <string_view>

#include "adaptive/calendar.h"

namespace tavik::classroom {

// How a day of the strip looks: the calendar's day bands, each with a
// symbol (the strip must read in black and white), a colour and the words of
// the legend, side by side. The one place the class view takes them from.
struct DayLook {
  adaptive::DayBand band;
  std::string_view symbol;
  QColor colour;
  std::string_view words;
};

inline const std::array<DayLook, 4>& dayLooks() {
  static const std::array<DayLook, 4> kLooks = {{
      {adaptive::DayBand::None, "・", QColor(255, 255, 255), "練習なし"},
      {adaptive::DayBand::Low, "△", QColor(0xF4, 0xA6, 0xA6), "1回目 75% 未満"},
      {adaptive::DayBand::Middle, "○", QColor(0xF7, 0xE0, 0x8A), "75〜90%"},
      {adaptive::DayBand::High, "◎", QColor(0x9F, 0xD8, 0x9F), "90% 以上"},
  }};
  return kLooks;
}

inline const DayLook& dayLook(const adaptive::Day& day) {
  const adaptive::DayBand band = adaptive::dayBandOf(day);
  for (const DayLook& look : dayLooks())
    if (look.band == band) return look;
  return dayLooks().front();
}

}  // namespace tavik::classroom
