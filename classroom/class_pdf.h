// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include "classroom/class_report.h"

namespace tavik::classroom {

// The report on A4 (landscape) as a PDF: a heading with the class folder's
// name and the date range, the rule of the 手助けが必要 mark and the legend
// of the strip, the row per child, then the block per kind, then a page per
// child. False when the printer refused a page (a full disk shows here or as
// a file cut short: the caller checks the file).
bool writeClassPdf(const ClassReport& report, const QString& path, qint64 now);

}  // namespace tavik::classroom
