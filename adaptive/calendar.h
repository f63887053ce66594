// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "adaptive/bands.h"
#include "adaptive/observation.h"

namespace tavik::adaptive {

// The practice calendar: the last days (today the last), by local day.
struct Day {
  std::int64_t dayStart = 0;  // the local midnight, as ms since the epoch UTC
  int problems = 0;
  int firstTryRight = 0;

  friend bool operator==(const Day&, const Day&) = default;
};

inline constexpr int kCalendarDays = 56;  // 8 weeks

std::vector<Day> calendarOf(std::span<const Observation> observations, std::int64_t now,
                            int utcOffsetSeconds, int days = kCalendarDays);

// A day's band by its first-try rate (see bands.h); NotTried without a
// problem.
Band dayBandOf(const Day& day);

}  // namespace tavik::adaptive
