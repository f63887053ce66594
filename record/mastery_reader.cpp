// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/mastery_reader.h"

#include <algorithm>
#include <span>
#include <unordered_map>

#include "adaptive/observation.h"

namespace tavik {

namespace {

adaptive::AnswerOutcome outcomeOf(RecordedOutcome outcome) {
  switch (outcome) {
    case RecordedOutcome::Correct: return adaptive::AnswerOutcome::Correct;
    case RecordedOutcome::Simplify: return adaptive::AnswerOutcome::Simplify;
    case RecordedOutcome::Wrong: return adaptive::AnswerOutcome::Wrong;
    case RecordedOutcome::Revealed: return adaptive::AnswerOutcome::Revealed;
  }
  return adaptive::AnswerOutcome::Wrong;
}

}  // namespace

adaptive::AnsweredRow answeredRowOf(const AnswerSummary& answer, const ProblemOptions& options) {
  return adaptive::AnsweredRow{answer.runId,        answer.row.problemNo,
                               adaptive::skillOf(options), answer.row.problem,
                               outcomeOf(answer.row.outcome), answer.row.revealed,
                               answer.row.at};
}

MasterySnapshot readMastery(RecordStore& store, qint64 now, int utcOffsetSeconds) {
  MasterySnapshot snapshot;
  if (!store.isOpen()) {
    snapshot.calendar = adaptive::calendarOf({}, now, utcOffsetSeconds);
    return snapshot;
  }
  std::unordered_map<qint64, ProblemOptions> optionsOfRun;
  for (const RunSummary& run : store.runs()) optionsOfRun.emplace(run.id, run.options);

  // The store gives the answers run by run; a run's first row of each
  // problem is its observation whatever else was written meanwhile. The
  // model folds them in time order, as they were answered.
  std::vector<adaptive::Observation> observations;
  adaptive::ObservationTracker tracker;
  store.forEachAnswer([&](const AnswerSummary& answer) {
    snapshot.anyAnswer = true;
    const auto options = optionsOfRun.find(answer.runId);
    if (options == optionsOfRun.end()) return;
    if (auto observation = tracker.next(answeredRowOf(answer, options->second)))
      observations.push_back(*observation);
  });
  std::stable_sort(observations.begin(), observations.end(),
                   [](const adaptive::Observation& a, const adaptive::Observation& b) {
                     return a.at < b.at;
                   });
  for (const adaptive::Observation& observation : observations) snapshot.model.apply(observation);
  const qint64 since = now - (adaptive::kCalendarDays + 1) * adaptive::kMillisecondsPerDay;
  const auto recent = std::lower_bound(
      observations.begin(), observations.end(), since,
      [](const adaptive::Observation& o, qint64 at) { return o.at < at; });
  snapshot.calendar = adaptive::calendarOf(
      std::span(recent, observations.end()), now, utcOffsetSeconds);
  return snapshot;
}

}  // namespace tavik
