// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include "record/record_store.h"

class QLabel;
class QTableWidget;

namespace tavik {

// The answers of one run, as a parent looks inside it: each problem, what
// was typed, how it came out, whether it was right at the first try and
// whether the answer was shown. A window of its own beside the record.
class RunDetail final : public QWidget {
  Q_OBJECT
 public:
  explicit RunDetail(QWidget* parent = nullptr);

  // Reads the answers of run from the record file at recordPath and shows
  // them. False, with SQLite's words in *fault, when the file cannot be read.
  bool showRun(const QString& recordPath, const RunSummary& run, QString* fault);

  qint64 runId() const { return runId_; }
  QLabel* heading() const { return heading_; }
  QTableWidget* table() const { return table_; }

 private:
  qint64 runId_ = 0;
  QLabel* heading_ = nullptr;
  QTableWidget* table_ = nullptr;
};

// What the learner typed into the boxes, as written by hand: "1 2/3", "3",
// "/4"; empty when nothing was typed.
QString typedText(const AnswerRow& answer);

}  // namespace tavik
