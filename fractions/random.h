// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace tavik {

// The pseudo-random generator behind every problem: xoshiro256** seeded
// through splitmix64, so that seeding is cheap enough to happen before every
// interactive problem.
class Random {
 public:
  explicit Random(std::uint64_t seedValue = 0) { seed(seedValue); }

  void seed(std::uint64_t value);

  // A uniformly distributed integer in 0 … n-1 (n >= 1), without modulo bias.
  std::int32_t operator()(std::int32_t n);

 private:
  std::uint64_t next();

  std::uint64_t s_[4] = {};
};

// The time of day that seeds interactive problems.
class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since midnight, UTC (0 … 86 399 999).
  virtual std::int64_t millisecondsSinceMidnightUtc() const = 0;
};

class SystemClock final : public Clock {
 public:
  std::int64_t millisecondsSinceMidnightUtc() const override;
};

}  // namespace tavik
