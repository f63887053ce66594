// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <vector>

#include "adaptive/calendar.h"
#include "adaptive/model.h"
#include "record/record_store.h"

namespace tavik {

// What the record window shows of the にがて model: mastery and due problems
// per skill, and the practice calendar.
struct MasterySnapshot {
  adaptive::Model model;
  std::vector<adaptive::Day> calendar;  // the last 8 weeks, today last
  bool anyAnswer = false;               // false: nothing to practise from yet
};

// A recorded answer as the model reads it; the skill is the options the
// problem was asked with.
adaptive::AnsweredRow answeredRowOf(const AnswerSummary& answer, const ProblemOptions& options);

// The snapshot of the record in store as of now (ms since the epoch, UTC), by
// local days utcOffsetSeconds east of UTC: every observation folded in time
// order. A closed store gives an empty snapshot. This reads the whole answers
// table; a record that keeps the model up to date as it goes can give the
// same from what it keeps.
MasterySnapshot readMastery(RecordStore& store, qint64 now, int utcOffsetSeconds);

}  // namespace tavik
