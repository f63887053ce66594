// SPDX-License-Identifier: GPL-3.0-or-later
#include "adaptive/calendar.h"

namespace tavik::adaptive {

namespace {

// The local day number of a time; floor division, so times before the epoch
// fall on the right day as well.
std::int64_t localDay(std::int64_t at, std::int64_t offsetMs) {
  const std::int64_t local = at + offsetMs;
  std::int64_t day = local / kMillisecondsPerDay;
  if (local % kMillisecondsPerDay < 0) --day;
  return day;
}

}  // namespace

std::vector<Day> calendarOf(std::span<const Observation> observations, std::int64_t now,
                            int utcOffsetSeconds, int days) {
  if (days <= 0) return {};
  const std::int64_t offsetMs = std::int64_t{utcOffsetSeconds} * 1000;
  const std::int64_t today = localDay(now, offsetMs);
  const std::int64_t first = today - days + 1;
  std::vector<Day> out(static_cast<std::size_t>(days));
  for (int i = 0; i < days; ++i)
    out[static_cast<std::size_t>(i)].dayStart = (first + i) * kMillisecondsPerDay - offsetMs;
  for (const Observation& observation : observations) {
    const std::int64_t day = localDay(observation.at, offsetMs);
    if (day < first || day > today) continue;
    Day& entry = out[static_cast<std::size_t>(day - first)];
    ++entry.problems;
    if (observation.right) ++entry.firstTryRight;
  }
  return out;
}

Band dayBandOf(const Day& day) { return bandOfRate(day.firstTryRight, day.problems); }

}  // namespace tavik::adaptive
