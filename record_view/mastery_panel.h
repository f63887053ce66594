// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "record/mastery_reader.h"
#include "record_view/record_view_module.h"

class QPushButton;

namespace tavik {

class BandLegend;
class MasteryGrid;
class PracticeCalendar;

// The record window's にがて part: the mastery grid, the practice calendar
// and the button that starts a にがて run. It shows plain model values and
// reaches the main window only through the actions.
class MasteryPanel final : public QWidget {
  Q_OBJECT
 public:
  explicit MasteryPanel(RecordViewActions actions, QWidget* parent = nullptr);

  // Shows the snapshot; due problems are counted as of now.
  void setSnapshot(const MasterySnapshot& snapshot, qint64 now);

  MasteryGrid* grid() const { return grid_; }
  PracticeCalendar* calendar() const { return calendar_; }
  BandLegend* gridLegend() const { return gridLegend_; }
  QPushButton* practiseWeakButton() const { return practiseWeakButton_; }

 private:
  RecordViewActions actions_;
  MasteryGrid* grid_ = nullptr;
  BandLegend* gridLegend_ = nullptr;
  PracticeCalendar* calendar_ = nullptr;
  QPushButton* practiseWeakButton_ = nullptr;
};

}  // namespace tavik
