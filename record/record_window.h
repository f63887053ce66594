// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "record/record_store.h"
#include "record/record_view_module.h"

class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QTableView;

namespace tavik {

class MasteryPanel;
class RunTableModel;

// The record window: the first-try score of every finished run over time, one
// line per problem kind, and below it every run, newest first. It reads the
// record file afresh each time it is shown, and saves the record as CSV.
// Not modal: the learner can go on practising beside it.
class RecordWindow final : public QWidget {
  Q_OBJECT
 public:
  using ErrorBox = std::function<void(const QString& message)>;
  // Reads the record file at path; errors go to errorBox; the practice
  // buttons call actions.
  RecordWindow(QString path, ErrorBox errorBox, QWidget* parent = nullptr,
               RecordViewActions actions = {});
  ~RecordWindow() override;


  // Writes the runs to runsPath and the answers to answersPathFor(runsPath).
  // False, after the error box, when a file cannot be written.
  bool saveCsv(const QString& runsPath);
  static QString answersPathFor(const QString& runsPath);

  QChart* chart() const;
  QTableView* table() const { return table_; }
  const std::vector<RunSummary>& runs() const { return runs_; }
  MasteryPanel* masteryPanel() const { return mastery_; }

 public slots:
  // Reads the record file again and shows what it holds.
  void reload();
  // Asks where to save, then saves.
  void chooseAndSaveCsv();

 private:
  void fillChart();

  QString path_;
  ErrorBox errorBox_;
  std::vector<RunSummary> runs_;
  QChartView* chartView_ = nullptr;
  QTableView* table_ = nullptr;
  RunTableModel* model_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  // The にがて part: mastery grid, practice calendar, にがてを練習.
  MasteryPanel* mastery_ = nullptr;
};

}  // namespace tavik
