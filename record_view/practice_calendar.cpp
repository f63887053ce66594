// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_view/practice_calendar.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "record_view/mastery_format.h"
#include "record_view/record_view_texts.h"

namespace tavik {

using mastery_format::q;

namespace {

// No practice, < 75 %, 75–90 %, >= 90 %: in the order of adaptive::DayBand.
const std::array<QColor, 4> kDayColours = {QColor(0xf5, 0xf5, 0xf5), QColor(0xef, 0x9a, 0x9a),
                                           QColor(0xff, 0xee, 0x58), QColor(0x43, 0xa0, 0x47)};

// The local date of a day; noon, so that a clock change that night cannot
// move it.
QDate dateOf(const adaptive::Day& day) {
  return QDateTime::fromMSecsSinceEpoch(day.dayStart + adaptive::kMillisecondsPerDay / 2).date();
}

}  // namespace

QColor PracticeCalendar::colourOf(adaptive::DayBand band) {
  return kDayColours[static_cast<std::size_t>(band)];
}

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
  auto* legend = new QHBoxLayout;
  for (std::size_t band = record_view_texts::kDayLegend.size(); band-- > 0;) {
    auto* swatch = new QLabel(q(record_view_texts::kDayBandSymbols[band]), this);
    swatch->setAlignment(Qt::AlignCenter);
    swatch->setFixedSize(22, 18);
    swatch->setStyleSheet(
        mastery_format::cellStyle("QLabel", kDayColours[band]));
    auto* text = new QLabel(q(record_view_texts::kDayLegend[band]), this);
    swatch->setAccessibleName(text->text());
    legend->addWidget(swatch);
    legend->addWidget(text);
  }
  legend->addStretch(1);
  layout->addLayout(legend);
  layout->addStretch(1);
}

void PracticeCalendar::setDays(const std::vector<adaptive::Day>& days) {
  for (QLabel* label : days_) delete label;
  days_.clear();
  if (days.empty()) return;
  const int firstWeekday = dateOf(days.front()).dayOfWeek() % 7;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const adaptive::Day& day = days[i];
    const adaptive::DayBand band = adaptive::dayBandOf(day);
    const auto b = static_cast<std::size_t>(band);
    const QDate date = dateOf(day);
    auto* label = new QLabel(
        QString::number(date.day()) + q(record_view_texts::kDayBandSymbols[b]), this);
    label->setObjectName(QStringLiteral("calendarDay%1").arg(i));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(40, 22);
    // Today has a dark frame.
    label->setStyleSheet(mastery_format::cellStyle("QLabel", kDayColours[b], i + 1 == days.size()));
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
