// SPDX-License-Identifier: GPL-3.0-or-later
#include "random.h"

#include <chrono>

namespace tavik {
namespace {

std::uint64_t splitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

// The four words are a one-to-one mix of four different counter values, so they differ and the
// state is never all zero, where next() would return 0 forever.
void Random::seed(std::uint64_t value) {
  for (auto& word : s_) word = splitMix64(value);
}

std::uint64_t Random::next() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  // Taken before s_[1] changes; the xors below depend on their order, as later ones read words
  // already updated.
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

std::int32_t Random::operator()(std::int32_t n) {
  // Returns without calling next(), so the sequence does not advance.
  if (n <= 1) return 0;
  // Lemire's multiply-and-reject on 32 random bits: exact uniformity.
  const auto range = static_cast<std::uint32_t>(n);
  auto x = static_cast<std::uint32_t>(next() >> 32);
  std::uint64_t m = std::uint64_t{x} * range;
  auto low = static_cast<std::uint32_t>(m);
  if (low < range) {
    // This is 2^32 mod range: for n = 6 it is 4, so low values 0 to 3 are redrawn. Being below
    // range, it needs no division when low >= range.
    const std::uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      x = static_cast<std::uint32_t>(next() >> 32);
      m = std::uint64_t{x} * range;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::int32_t>(m >> 32);
}

std::int64_t SystemClock::millisecondsSinceMidnightUtc() const {
  using namespace std::chrono;
  const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  constexpr std::int64_t kDay = 86'400'000;
  // A clock before 1970 gives a negative remainder; adding a day turns -1 into 86,399,999.
  return ((sinceEpoch % kDay) + kDay) % kDay;
}

}  // namespace tavik
