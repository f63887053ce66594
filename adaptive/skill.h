// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "fractions/generator.h"

namespace tavik::adaptive {

// A skill is one setting of the three option groups: 7 kinds × 2 × 2.
struct Skill {
  ProblemKind kind = ProblemKind::SameDenAdd;
  int withWhole = 0;  // 0 or 1
  int level = 0;      // 0 easy, 1 hard

  friend bool operator==(const Skill&, const Skill&) = default;
};

inline constexpr int kSkillCount = kProblemKindCount * 2 * 2;  // 28

// kind * 4 + withWhole * 2 + level: the rows of the mastery grid are the
// kinds, its columns the four (whole, level) pairs.
int skillIndex(Skill skill);
Skill skillAt(int index);
Skill skillOf(const ProblemOptions& options);
ProblemOptions optionsOf(Skill skill);

inline constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

}  // namespace tavik::adaptive
