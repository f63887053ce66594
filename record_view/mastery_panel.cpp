// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_view/mastery_panel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "record_view/band_legend.h"
#include "record_view/mastery_format.h"
#include "record_view/mastery_grid.h"
#include "record_view/record_view_texts.h"
#include "record_view/practice_calendar.h"

namespace tavik {

using mastery_format::q;

MasteryPanel::MasteryPanel(RecordViewActions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("masteryPanel"));

  auto* gridBox = new QGroupBox(q(record_view_texts::kGridTitle), this);
  grid_ = new MasteryGrid(gridBox);
  gridLegend_ = new BandLegend(BandLegend::Measure::Mastery, 3, gridBox);
  gridLegend_->setObjectName(QStringLiteral("gridLegend"));
  auto* gridLayout = new QVBoxLayout(gridBox);
  gridLayout->addWidget(grid_);
  gridLayout->addWidget(gridLegend_);
  grid_->setOnChosen([this](adaptive::Skill skill) {
    if (actions_.practiseSkill) actions_.practiseSkill(adaptive::optionsOf(skill));
  });

  auto* calendarBox = new QGroupBox(q(record_view_texts::kCalendarTitle), this);
  calendar_ = new PracticeCalendar(calendarBox);
  practiseWeakButton_ = new QPushButton(q(record_view_texts::kPracticeWeakButton), calendarBox);
  practiseWeakButton_->setObjectName(QStringLiteral("practiseWeakButton"));
  practiseWeakButton_->setAccessibleName(q(record_view_texts::kPracticeWeakButton));
  connect(practiseWeakButton_, &QPushButton::clicked, this, [this] {
    if (actions_.practiseWeak) actions_.practiseWeak();
  });
  auto* calendarLayout = new QVBoxLayout(calendarBox);
  calendarLayout->addWidget(calendar_, 1);
  calendarLayout->addWidget(practiseWeakButton_);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(gridBox, 3);
  layout->addWidget(calendarBox, 2);
  setSnapshot(MasterySnapshot{}, 0);
}

void MasteryPanel::setSnapshot(const MasterySnapshot& snapshot, qint64 now) {
  grid_->setSkills(snapshot.model.skills(), adaptive::dueCounts(snapshot.model, now),
                   snapshot.model.parameters());
  calendar_->setDays(snapshot.calendar);
  practiseWeakButton_->setEnabled(snapshot.anyAnswer);
  // The hint says why a grey button does nothing.
  const QString hint =
      q(snapshot.anyAnswer ? record_view_texts::kHintPracticeWeak : record_view_texts::kHintPracticeFirst);
  practiseWeakButton_->setToolTip(hint);
  practiseWeakButton_->setAccessibleDescription(hint);
}

}  // namespace tavik
