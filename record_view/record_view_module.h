// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "fractions/generator.h"

class QString;
class QWidget;

namespace tavik {

// What the record window asks of the main window; it reaches it through
// these alone. An empty function leaves its control without effect.
struct RecordViewActions {
  // Start a にがて run in the main window and bring that window to the front.
  std::function<void()> practiseWeak;
  // Set the main window's groups to these options and start a normal run.
  std::function<void(ProblemOptions)> practiseSkill;
};

// The record window lives in the module tavik_record_view, which the main
// window loads at the first click on its record button: Qt Charts and the
// OpenGL libraries under it would otherwise be loaded, and held in memory, at
// every start of the program.
//
// The module's one entry point: a new record window (a RecordWindow) for the
// record file at path, with errors going to errorBox, its practice buttons
// calling actions, owned by parent. Its slot reload() reads the file afresh.
using CreateRecordWindow = QWidget* (*)(const QString& path,
                                        const std::function<void(const QString&)>& errorBox,
                                        const RecordViewActions& actions, QWidget* parent);
inline constexpr char kCreateRecordWindow[] = "tavik_create_record_window";

}  // namespace tavik
