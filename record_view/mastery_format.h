// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <string_view>

namespace tavik::mastery_format {

inline QString q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A date as the hints show it: 12月15日（火）; a time by its local date.
QString localDate(const QDate& date);
QString localDate(qint64 msSinceEpoch);

// right out of total in whole percent, rounded half up; 0 of 0 is 0.
int percent(int right, int total);

// A background, the text colour that reads on it and a frame, as a style
// sheet for one widget type.
QString cellStyle(const char* type, const QColor& background, bool strongFrame = false,
                  const QColor& text = QColor(0, 0, 0));

}  // namespace tavik::mastery_format
