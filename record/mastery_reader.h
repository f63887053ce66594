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

// The snapshot of the record in store as of now (ms since the epoch, UTC), by
// local days utcOffsetSeconds east of UTC: every observation folded in the
// order the answers were recorded, from what the record keeps up to date as
// it goes. A closed store gives an empty snapshot.
MasterySnapshot readMastery(RecordStore& store, qint64 now, int utcOffsetSeconds);

}  // namespace tavik
