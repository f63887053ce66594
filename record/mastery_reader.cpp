// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/mastery_reader.h"

#include <optional>

#include "adaptive/observation.h"

namespace tavik {

MasterySnapshot readMastery(RecordStore& store, qint64 now, int utcOffsetSeconds) {
  MasterySnapshot snapshot;
  // The record keeps the model up to date answer by answer, each answer with
  // the skill it was asked with, so nothing here reads the whole history.
  if (store.isOpen()) {
    if (std::optional<adaptive::Model> model = store.adaptiveModel()) snapshot.model = *model;
  }
  for (const adaptive::SkillState& skill : snapshot.model.skills()) {
    if (skill.observations > 0) snapshot.anyAnswer = true;
  }
  std::optional<std::vector<adaptive::Day>> days =
      store.isOpen() ? store.practiceDays(now, utcOffsetSeconds) : std::nullopt;
  snapshot.calendar = days ? std::move(*days) : adaptive::calendarOf({}, now, utcOffsetSeconds);
  return snapshot;
}

}  // namespace tavik
