// SPDX-License-Identifier: GPL-3.0-or-later
#include "adaptive/skill.h"

namespace tavik::adaptive {

// Any nonzero flag counts as 1: kind 2 with whole numbers, easy, gives 2 * 4 + 2 = 10.
int skillIndex(Skill skill) {
  return static_cast<int>(skill.kind) * 4 + (skill.withWhole != 0 ? 2 : 0) +
         (skill.level != 0 ? 1 : 0);
}

Skill skillAt(int index) {
  // An index out of range falls back to the first skill instead of failing.
  if (index < 0 || index >= kSkillCount) index = 0;
  return Skill{problemKindFromIndex(index / 4), (index / 2) % 2, index % 2};
}

Skill skillOf(const ProblemOptions& options) {
  return Skill{options.kind, options.withWhole != 0 ? 1 : 0, options.level != 0 ? 1 : 0};
}

ProblemOptions optionsOf(Skill skill) {
  return ProblemOptions{skill.kind, skill.withWhole, skill.level};
}

}  // namespace tavik::adaptive
