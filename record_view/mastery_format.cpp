// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_view/mastery_format.h"

#include <QColor>
#include <QDateTime>

#include "record_view/record_view_texts.h"

namespace tavik::mastery_format {

QString localDate(qint64 msSinceEpoch) {
  return localDate(QDateTime::fromMSecsSinceEpoch(msSinceEpoch).date());
}

QString localDate(const QDate& date) {
  const auto weekday = static_cast<std::size_t>(date.dayOfWeek() % 7);  // Sunday first
  return q(record_view_texts::kDateFormat)
      .arg(date.month())
      .arg(date.day())
      .arg(q(record_view_texts::kWeekdays[weekday]));
}

int percent(int right, int total) {
  if (total <= 0) return 0;
  return static_cast<int>((std::int64_t{right} * 200 + total) / (std::int64_t{total} * 2));
}

QString cellStyle(const char* type, const QColor& background, bool strongFrame,
                  const QColor& text) {
  return QStringLiteral("%1 { background-color: %2; color: %5; border: %3 solid %4; "
                        "border-radius: 3px; padding: 1px; } %1:focus { border: 2px solid #0d47a1; }")
      .arg(QLatin1String(type), background.name(), strongFrame ? QStringLiteral("2px")
                                                               : QStringLiteral("1px"),
           strongFrame ? QStringLiteral("#000000") : QStringLiteral("#757575"), text.name());
}

}  // namespace tavik::mastery_format
