// SPDX-License-Identifier: GPL-3.0-or-later
// The practice calendar: local days, the eight-week window, the colour bands.
#include <gtest/gtest.h>

#include "adaptive/calendar.h"

namespace tavik::adaptive {
namespace {

constexpr std::int64_t kDay = kMillisecondsPerDay;
constexpr std::int64_t kHour = 3'600'000;
constexpr int kTokyo = 9 * 3600;
// 2026-12-15 00:00 in Tokyo is 2026-12-14 15:00 UTC.
constexpr std::int64_t kTokyoMidnight = 1'797'260'400'000;

Observation at(std::int64_t when, bool right) {
  return Observation{Skill{}, Problem{0, 2, 1, 0, 2, 1}, right, when};
}

TEST(Calendar, CountsByLocalDayOverEightWeeks) {
  const std::int64_t now = kTokyoMidnight + 20 * kHour;  // 20:00 in Tokyo
  const std::vector<Observation> observations = {
      at(kTokyoMidnight, true),                 // today, its first moment
      at(kTokyoMidnight - 1, false),            // yesterday, its last moment
      at(kTokyoMidnight + 10 * kHour, true),    // today
      at(kTokyoMidnight - 55 * kDay, true),     // the first day shown
      at(kTokyoMidnight - 56 * kDay, true),     // one day too old
      at(now + kDay, true),                     // tomorrow (a clock put back): not shown
  };
  const std::vector<Day> days = calendarOf(observations, now, kTokyo);
  ASSERT_EQ(days.size(), 56u);
  EXPECT_EQ(days.back().dayStart, kTokyoMidnight);
  EXPECT_EQ(days.front().dayStart, kTokyoMidnight - 55 * kDay);
  EXPECT_EQ(days.back(), (Day{kTokyoMidnight, 2, 2}));
  EXPECT_EQ(days[54], (Day{kTokyoMidnight - kDay, 1, 0}));
  EXPECT_EQ(days.front(), (Day{kTokyoMidnight - 55 * kDay, 1, 1}));
  int total = 0;
  for (const Day& d : days) total += d.problems;
  EXPECT_EQ(total, 4);

  // In UTC the same moments fall differently: 15:00 UTC splits the day.
  const std::vector<Day> utc = calendarOf(observations, now, 0);
  EXPECT_EQ(utc.back().dayStart % kDay, 0);
  EXPECT_EQ(utc.back().problems, 1);           // 01:00 UTC on the 15th
  EXPECT_EQ(utc[54].problems, 2);              // 14:59:59.999 and 15:00 on the 14th
}

TEST(Calendar, DayBands) {
  struct Case {
    int problems, right;
    DayBand band;
  };
  const Case cases[] = {
      {0, 0, DayBand::None},    {10, 10, DayBand::High},  {10, 9, DayBand::High},
      {20, 17, DayBand::Middle}, {4, 3, DayBand::Middle},  {100, 74, DayBand::Low},
      {3, 0, DayBand::Low},      {1000, 899, DayBand::Middle},
  };
  for (const Case& c : cases) EXPECT_EQ(dayBandOf(Day{0, c.problems, c.right}), c.band) << c.problems << "/" << c.right;
}

}  // namespace
}  // namespace tavik::adaptive
