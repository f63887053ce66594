// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "adaptive/model.h"
#include "fractions/random.h"

namespace tavik::adaptive {

// Choosing a にがて run: a pure function of (model, now, seed, n).
// Pattern: a problem on which a mistake pattern that came back gives a wrong
// answer (Model::returningPatterns()).
enum class Source { Review, Weak, Mastered, Pattern };

struct Planned {
  Skill skill;
  // Always set: for a review the missed problem's own operands, otherwise a
  // problem drawn for the skill from the seed.
  std::optional<Problem> problem;
  Source source = Source::Mastered;

  friend bool operator==(const Planned&, const Planned&) = default;
};

struct RunPlan {
  std::vector<Planned> problems;
  // Nothing was weak or due: the run is a mix of mastered skills.
  bool nothingWeakOrDue = false;
};

// Up to 30 % of n due reviews (oldest first), then the weakest tried skills
// (lowest mastery first, at most half of n each with its due
// problems), then mastered skills (least
// recently practised first). Starts with a mastered problem when there is one
// and never puts one skill twice in a row where there is a choice. Empty when
// nothing was ever tried. For each mistake pattern that came back (up to
// kPatternsPerRun of them), kProblemsPerPattern problems of its skill on
// which its procedure gives a wrong answer take the place of weak or mastered
// ones, so that the learner meets the pattern again.
inline constexpr std::size_t kPatternsPerRun = 3;
inline constexpr std::size_t kProblemsPerPattern = 2;
RunPlan chooseRun(const Model& model, std::int64_t now, std::uint64_t seed, int n);

// A problem of the skill, drawn from random, on which the pattern's
// procedure gives an answer other than the right one (one that diagnose()
// names the pattern for); nothing when none turns up in a bounded number of
// draws.
std::optional<Problem> problemForPattern(explain::PatternId pattern, Skill skill, Random& random);

// After a wrong answer at answeredIndex, makes the plan's next problem one of
// a stronger skill by moving the first fitting later entry forward; the plan
// stays as it is when no later entry is stronger.
void afterWrong(RunPlan& plan, std::size_t answeredIndex, const Model& model);

}  // namespace tavik::adaptive
