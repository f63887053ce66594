// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "adaptive/skill.h"
#include "fractions/records.h"

namespace tavik::adaptive {

// One judged answer or reveal, as the record keeps it, in time order.
enum class AnswerOutcome { Correct, Simplify, Wrong, Revealed };

struct AnsweredRow {
  std::int64_t runId = 0;
  int problemNo = 0;
  Skill skill;
  Problem problem;
  AnswerOutcome outcome = AnswerOutcome::Wrong;
  bool revealed = false;  // the expected answer was on display
  std::int64_t at = 0;    // ms since the epoch, UTC
};

// One observation per problem: its first judged answer. It is right only
// when that answer was correct with the answer not on display; a reveal
// before any judged answer makes it wrong.
struct Observation {
  Skill skill;
  Problem problem;
  bool right = false;
  std::int64_t at = 0;
};

// The observation a row stands for, were it the first row of its problem.
Observation observationOf(const AnsweredRow& row);

// Keeps what the recorder needs to tell the first row of a problem from later
// tries: the last problem number seen per run. Rows of several runs may be
// interleaved (two programs on one file); within a run problem numbers grow.
class ObservationTracker {
 public:
  // The row's observation when it is the first row of its problem.
  std::optional<Observation> next(const AnsweredRow& row);

 private:
  std::unordered_map<std::int64_t, int> lastProblemNo_;
};

// The observations of rows given in time order.
std::vector<Observation> observationsOf(std::span<const AnsweredRow> rows);

}  // namespace tavik::adaptive
