// SPDX-License-Identifier: GPL-3.0-or-later
#include "adaptive/observation.h"

namespace tavik::adaptive {

Observation observationOf(const AnsweredRow& row) {
  // Right means solved at the first try, unaided: not merely the right value
  // out of simplest form, and not copied from the answer on display.
  const bool right = row.outcome == AnswerOutcome::Correct && !row.revealed;
  return Observation{row.skill, row.problem, right, row.at};
}

std::optional<Observation> ObservationTracker::next(const AnsweredRow& row) {
  auto [it, inserted] = lastProblemNo_.try_emplace(row.runId, row.problemNo);
  if (!inserted) {
    if (row.problemNo <= it->second) return std::nullopt;  // a later try
    it->second = row.problemNo;
  }
  return observationOf(row);
}

std::vector<Observation> observationsOf(std::span<const AnsweredRow> rows) {
  std::vector<Observation> out;
  ObservationTracker tracker;
  for (const AnsweredRow& row : rows) {
    if (auto observation = tracker.next(row)) out.push_back(*observation);
  }
  return out;
}

}  // namespace tavik::adaptive
