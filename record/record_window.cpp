// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/record_window.h"

#include <QAbstractTableModel>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <array>
#include <utility>

#include "record/csv_export.h"
#include "record/mastery_panel.h"
#include "record/mastery_reader.h"
#include "record/record_texts.h"
#include "fractions/problem_names.h"

namespace tavik {
namespace {

// Shows the runs of a record file as a score chart, a table and a practice panel, and exports them
// as CSV. The constructor only lays out the widgets; reload() reads the file into runs_, from
// which the table rows, the chart's points and the status text are taken, while the panel is
// filled from the same store object. The table model keeps a pointer to runs_ and no copy, so a
// change of the vector has to be followed by setRuns(). saveCsv() does not use runs_: it opens the
// file again and writes the runs first, then the answers.
QString q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

// One colour per kind, the same in every chart.
const std::array<QColor, kProblemKindCount> kKindColours = {
    QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c),
    QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
    QColor(0xe3, 0x77, 0xc2)};

}  // namespace

// The runs as rows of the table, newest first, as the store gives them.
class RunTableModel final : public QAbstractTableModel {
 public:
  explicit RunTableModel(QObject* parent) : QAbstractTableModel(parent) {}

  // Keeps the pointer, so the vector must live as long as the model uses it. RecordWindow passes
  // the same address at every reload; it is the reset around the assignment that makes the view
  // ask again for the row count and the cells.
  void setRuns(const std::vector<RunSummary>* runs) {
    beginResetModel();
    runs_ = runs;
    endResetModel();
  }

  int rowCount(const QModelIndex& parent) const override {
    // A valid parent is a cell, and cells of a table have no children, so the count is 0 for it as
    // well as before the first setRuns().
    return parent.isValid() || runs_ == nullptr ? 0 : static_cast<int>(runs_->size());
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(record_texts::kRunColumns.size());
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    return q(record_texts::kRunColumns.at(static_cast<std::size_t>(section)));
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (runs_ == nullptr || !index.isValid()) return {};
    const RunSummary& run = runs_->at(static_cast<std::size_t>(index.row()));
    if (role == Qt::TextAlignmentRole && index.column() >= 4 && index.column() <= 5) {
      return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
      case 0:
        return QDateTime::fromMSecsSinceEpoch(run.startedAt)
            .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
      case 1: return q(kindName(run.options.kind));
      case 2: return q(run.options.withWhole != 0 ? kWithWhole : kWithoutWhole);
      case 3: return q(run.options.level != 0 ? kHard : kEasy);
      case 4: return QStringLiteral("%1 / %2").arg(run.problemsDone).arg(run.problemLimit);
      // A run without a score gets an empty cell, not a 0, which would read as a real result.
      case 5: return run.score ? QVariant(*run.score) : QVariant(QString());
      case 6: return q(run.finished() ? record_texts::kFinished : record_texts::kNotFinished);
      default: return {};
    }
  }

 private:
  const std::vector<RunSummary>* runs_ = nullptr;
};

RecordWindow::RecordWindow(QString path, ErrorBox errorBox, QWidget* parent,
                           RecordViewActions actions)
    : QWidget(parent), path_(std::move(path)), errorBox_(std::move(errorBox)) {
  setObjectName(QStringLiteral("recordWindow"));
  setWindowFlag(Qt::Window);
  setWindowTitle(q(record_texts::kWindowCaption));
  resize(680, 600);

  // chart() goes through chartView_, so the view has to exist before the title and the legend are
  // set below.
  chartView_ = new QChartView(new QChart, this);
  chartView_->setObjectName(QStringLiteral("recordChart"));
  chartView_->setRenderHint(QPainter::Antialiasing);
  chartView_->setMinimumHeight(280);
  chart()->setTitle(q(record_texts::kChartTitle));
  chart()->legend()->setAlignment(Qt::AlignBottom);

  model_ = new RunTableModel(this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("recordTable"));
  table_->setModel(model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->setVisible(false);
  table_->horizontalHeader()->setStretchLastSection(true);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("recordStatus"));
  status_->setTextFormat(Qt::PlainText);
  saveButton_ = new QPushButton(q(record_texts::kSaveCsvButton), this);
  saveButton_->setObjectName(QStringLiteral("saveCsvButton"));
  connect(saveButton_, &QPushButton::clicked, this, &RecordWindow::chooseAndSaveCsv);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(status_, 1);
  bottom->addWidget(saveButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(chartView_, 3);
  layout->addWidget(table_, 2);
  layout->addLayout(bottom);

  // The にがて part above the chart: where the learner stands, and the way
  // into practice from there.
  mastery_ = new MasteryPanel(std::move(actions), this);
  // Put in at index 0 to stand above the chart, without a stretch factor: spare height goes to the
  // chart and the table, 3 to 2. The resize after it makes the window 900 high instead of 600.
  layout->insertWidget(0, mastery_);
  resize(width(), height() + 300);
}

RecordWindow::~RecordWindow() = default;

QChart* RecordWindow::chart() const { return chartView_->chart(); }

// Clears runs_ first, so that a file that cannot be opened leaves an empty table and chart and not
// the runs of the last reading. Either way the method goes on to refresh every part of the window.
void RecordWindow::reload() {
  RecordStore store;
  runs_.clear();
  if (store.openForReading(path_)) {
    runs_ = store.runs();
    // The fault is looked at only after runs() has read the file, since opening can succeed and
    // reading still fail. The runs that did come back are shown all the same.
    if (store.fault() != RecordFault::None && errorBox_) {
      errorBox_(q(record_texts::kCannotRead)
                    .arg(QDir::toNativeSeparators(path_), store.faultDetail()));
    }
  } else if (errorBox_) {
    errorBox_(q(record_texts::kCannotRead)
                  .arg(QDir::toNativeSeparators(path_), store.faultDetail()));
  }
  model_->setRuns(&runs_);
  table_->resizeColumnsToContents();
  fillChart();
  // With runs present the text is emptied, which also takes away the message of an earlier save.
  status_->setText(runs_.empty() ? q(record_texts::kNoRecordYet) : QString());

  const QDateTime now = QDateTime::currentDateTime();
  // One reading of the clock serves the mastery data, the offset from UTC and the panel, so that
  // they cannot fall on different sides of midnight.
  mastery_->setSnapshot(readMastery(store, now.toMSecsSinceEpoch(), now.offsetFromUtc()),
                        now.toMSecsSinceEpoch());
}

void RecordWindow::fillChart() {
  QChart& c = *chart();
  c.removeAllSeries();
  // removeAllSeries() deletes the series, but removeAxis() hands the axis back to the caller, who
  // has to delete it. Without this loop each reload would add another pair of axes. axes() returns
  // a list of its own, so removing while looping does not disturb it.
  for (QAbstractAxis* axis : c.axes()) {
    c.removeAxis(axis);
    delete axis;
  }
  // The finished runs of each kind, oldest first, at the time they ended.
  std::array<QList<QPointF>, kProblemKindCount> points;
  qint64 first = 0;
  qint64 last = 0;
  bool any = false;
  // Walks the list backwards because it is newest first and a line series joins its points in the
  // order they are given. Runs lacking an end time or a score have no place on the chart and are
  // passed over.
  for (auto run = runs_.rbegin(); run != runs_.rend(); ++run) {
    if (!run->endedAt || !run->score) continue;
    const qint64 at = *run->endedAt;
    points[static_cast<std::size_t>(run->options.kind)].append(
        QPointF(static_cast<qreal>(at), *run->score));
    // The span is taken by comparing end times, since the order of the list need not be the order
    // in which runs ended.
    first = any ? std::min(first, at) : at;
    last = any ? std::max(last, at) : at;
    any = true;
  }

  auto* time = new QDateTimeAxis;
  time->setFormat(QStringLiteral("M/d"));
  time->setTitleText(q(record_texts::kTimeAxis));
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  if (!any) first = last = now;
  // A little room on either side, and at least a day across.
  const qint64 pad = std::max<qint64>((last - first) / 20, kDayMs / 2);
  time->setRange(QDateTime::fromMSecsSinceEpoch(first - pad),
                 QDateTime::fromMSecsSinceEpoch(last + pad));
  time->setTickCount(6);
  auto* score = new QValueAxis;
  score->setRange(0, 100);
  score->setTickCount(6);
  score->setLabelFormat(QStringLiteral("%d"));
  score->setTitleText(q(record_texts::kScoreAxis));
  // The axes join the chart before the series, because attachAxis() works only when both series
  // and axis already belong to the same chart.
  c.addAxis(time, Qt::AlignBottom);
  c.addAxis(score, Qt::AlignLeft);

  for (int kind = 0; kind < kProblemKindCount; ++kind) {
    const auto& list = points[static_cast<std::size_t>(kind)];
    if (list.isEmpty()) continue;
    auto* series = new QLineSeries;
    series->setName(q(kKindNames[static_cast<std::size_t>(kind)]));
    series->setColor(kKindColours[static_cast<std::size_t>(kind)]);
    series->setPointsVisible(true);
    series->replace(list);
    c.addSeries(series);
    series->attachAxis(time);
    series->attachAxis(score);
  }
  c.legend()->setVisible(true);
}

// Splits at the last dot, so "a.b.csv" gives "a.b", then the answers suffix, then ".csv", in the
// same folder. A name without an extension gets "csv" for the answers file, while the runs file
// keeps the name as given.
QString RecordWindow::answersPathFor(const QString& runsPath) {
  const QFileInfo info(runsPath);
  const QString suffix = info.suffix().isEmpty() ? QStringLiteral("csv") : info.suffix();
  return info.dir().filePath(info.completeBaseName() + q(record_texts::kAnswersFileSuffix) +
                             QLatin1Char('.') + suffix);
}

// Reads the record file anew, so the export holds what is in the file now, even if the window was
// last reloaded before the latest answers. Both files are written from the one list of runs.
bool RecordWindow::saveCsv(const QString& runsPath) {
  const QString answersPath = answersPathFor(runsPath);
  RecordStore store;
  std::vector<RunSummary> runs;
  if (!store.openForReading(path_)) {
    if (errorBox_) {
      errorBox_(q(record_texts::kCannotRead)
                    .arg(QDir::toNativeSeparators(path_), store.faultDetail()));
    }
    return false;
  }
  runs = store.runs();
  const auto fail = [this](const QString& file) {
    if (errorBox_) errorBox_(q(record_texts::kCannotSaveCsv).arg(QDir::toNativeSeparators(file)));
    return false;
  };
  // Each file appears whole or not at all.
  QSaveFile runsFile(runsPath);
  // The order matters: open, write, and commit only if both worked. A QSaveFile that is never
  // committed drops its temporary file and leaves an existing file of that name as it was.
  if (!runsFile.open(QIODevice::WriteOnly) || !writeRunsCsv(runsFile, runs) || !runsFile.commit()) {
    return fail(runsPath);
  }
  // Begun only after the runs file is committed, so a failure from here on leaves the new runs
  // file in place and reports the answers file alone.
  QSaveFile answersFile(answersPath);
  if (!answersFile.open(QIODevice::WriteOnly) || !writeAnswersCsv(answersFile, store, runs) ||
      !answersFile.commit()) {
    return fail(answersPath);
  }
  status_->setText(q(record_texts::kSaved)
                       .arg(QDir::toNativeSeparators(runsPath),
                            QDir::toNativeSeparators(answersPath)));
  return true;
}

void RecordWindow::chooseAndSaveCsv() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString chosen = QFileDialog::getSaveFileName(
      this, q(record_texts::kSaveCsvTitle), QDir(folder).filePath(q(record_texts::kCsvDefaultName)),
      q(record_texts::kCsvFilter));
  // An empty name means the dialog was cancelled.
  if (chosen.isEmpty()) return;
  saveCsv(chosen);
}

}  // namespace tavik
