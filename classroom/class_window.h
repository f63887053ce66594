// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "classroom/class_report.h"

class QLabel;
class QTabWidget;
class QTableWidget;

namespace tavik::classroom {

// The class report in a window: the rule and the files not read above, a
// table with a row per child, and a table of the blocks per kind. Laid out
// for a 1024×600 screen: the tables scroll inside.
class ClassWindow : public QWidget {
 public:
  explicit ClassWindow(const ClassReport& report, QWidget* parent = nullptr);

 private:
  void fillRows(const ClassReport& report);
  void fillKinds(const ClassReport& report);

  QLabel* headingLabel_;
  QLabel* ruleLabel_;
  QLabel* faultsLabel_;
  QTabWidget* tabs_;
  QTableWidget* childrenTable_;
  QTableWidget* kindsTable_;
};

}  // namespace tavik::classroom
