// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_view/practice_calendar.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "record_view/band_legend.h"
#include "record_view/mastery_format.h"
#include "record_view/record_view_texts.h"

namespace tavik {

using mastery_format::q;

namespace {

// The local date of a day; noon, so that a clock change that night cannot
// move it.
QDate dateOf(const adaptive::Day& day) {
  return QDateTime::fromMSecsSinceEpoch(day.dayStart + adaptive::kMillisecondsPerDay / 2).date();
}

}  // namespace

QColor PracticeCalendar::colourOf(adaptive::Band band) { return bandColour(band); }

PracticeCalendar::PracticeCalendar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("practiceCalendar"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  daysLayout_ = new QGridLayout;
  daysLayout_->setSpacing(2);
  for (int weekday = 0; weekday < 7; ++weekday) {
    auto* title = new QLabel(q(record_view_texts::kWeekdays[static_cast<std::size_t>(weekday)]), this);
    title->setAlignment(Qt::AlignCenter);
    daysLayout_->addWidget(title, 0, weekday);
  }
  layout->addLayout(daysLayout_);

  // What the colours and symbols mean.
  calendarLegend_ = new BandLegend(BandLegend::Measure::Rate, 2, this);
  calendarLegend_->setObjectName(QStringLiteral("calendarLegend"));
  layout->addWidget(calendarLegend_);
  layout->addStretch(1);
}

void PracticeCalendar::setDays(const std::vector<adaptive::Day>& days) {
  for (QLabel* label : days_) delete label;
  days_.clear();
  if (days.empty()) return;
  const int firstWeekday = dateOf(days.front()).dayOfWeek() % 7;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const adaptive::Day& day = days[i];
    const adaptive::Band band = adaptive::dayBandOf(day);
    const QDate date = dateOf(day);
    auto* label = new QLabel(QString::number(date.day()) + bandSymbol(band), this);
    label->setObjectName(QStringLiteral("calendarDay%1").arg(i));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(40, 22);
    // Today has a dark frame.
    label->setStyleSheet(bandStyle("QLabel", band, i + 1 == days.size()));
    const QString text =
        day.problems > 0
            ? q(record_view_texts::kDayPractised)
                  .arg(mastery_format::localDate(date))
                  .arg(day.problems)
                  .arg(mastery_format::percent(day.firstTryRight, day.problems))
            : q(record_view_texts::kDayNone).arg(mastery_format::localDate(date));
    label->setToolTip(text);
    label->setAccessibleName(text);
    const int slot = firstWeekday + static_cast<int>(i);
    daysLayout_->addWidget(label, 1 + slot / 7, slot % 7);
    days_.push_back(label);
  }
}

}  // namespace tavik
