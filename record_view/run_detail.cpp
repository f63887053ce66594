// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_view/run_detail.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "record/csv_export.h"
#include "record/record_texts.h"
#include "record_view/record_view_texts.h"
#include "record_view/run_chart.h"
#include "side_window/side_window.h"

namespace tavik {
namespace {

QString q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString typedText(const AnswerRow& answer) {
  QString fraction;
  if (!answer.typedNumerator.isEmpty() || !answer.typedDenominator.isEmpty()) {
    fraction = answer.typedNumerator + QLatin1Char('/') + answer.typedDenominator;
  }
  if (answer.typedWhole.isEmpty()) return fraction;
  if (fraction.isEmpty()) return answer.typedWhole;
  return answer.typedWhole + QLatin1Char(' ') + fraction;
}

RunDetail::RunDetail(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("runDetail"));
  setWindowTitle(q(record_view_texts::kRunDetailCaption));
  // The table scrolls by itself where the screen is small.
  makeSideWindow(*this, QSize(620, 420));
  heading_ = new QLabel(this);
  heading_->setObjectName(QStringLiteral("runDetailHeading"));
  heading_->setTextFormat(Qt::PlainText);
  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("runDetailTable"));
  table_->setColumnCount(static_cast<int>(record_view_texts::kRunDetailColumns.size()));
  QStringList headers;
  for (const std::string_view column : record_view_texts::kRunDetailColumns) headers << q(column);
  table_->setHorizontalHeaderLabels(headers);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->verticalHeader()->setVisible(false);
  table_->horizontalHeader()->setStretchLastSection(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading_);
  layout->addWidget(table_, 1);
}

bool RunDetail::showRun(const QString& recordPath, const RunSummary& run, QString* fault) {
  runId_ = run.id;
  table_->setRowCount(0);
  const QString time =
      QDateTime::fromMSecsSinceEpoch(run.startedAt).toString(q(record_view_texts::kHintTime));
  const QString progress =
      run.finished() && run.score
          ? q(record_view_texts::kRunDetailScore).arg(*run.score)
          : q(record_view_texts::kRunDetailUnfinished).arg(run.problemsDone).arg(run.problemLimit);
  heading_->setText(
      q(record_view_texts::kRunDetailHeading).arg(time, optionsName(run.options), progress));
  RecordStore store;
  if (!store.openForReading(recordPath)) {
    if (fault != nullptr) *fault = store.faultDetail();
    return false;
  }
  const bool ok = store.forEachAnswerOf(run.id, [this, &run](const AnswerRow& answer) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    const QStringList cells = {QString::number(answer.problemNo),
                               problemText(answer.problem, answer.options.value_or(run.options).kind),
                               answerText(answer.expected),
                               typedText(answer),
                               outcomeText(answer.outcome),
                               yesNoText(answer.firstTry),
                               yesNoText(answer.revealed),
                               patternNames(answer.patterns)};
    for (int column = 0; column < cells.size(); ++column) {
      table_->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
  });
  table_->resizeColumnsToContents();
  if (!ok && fault != nullptr) *fault = store.faultDetail();
  return ok;
}

}  // namespace tavik
