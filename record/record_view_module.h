// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QString;
class QWidget;

namespace tavik {

// The record window lives in the module tavik_record_view, which the main
// window loads at the first click on its record button: Qt Charts and the
// OpenGL libraries under it would otherwise be loaded, and held in memory, at
// every start of the program.
//
// The module's one entry point: a new record window (a RecordWindow) for the
// record file at path, with errors going to errorBox, owned by parent. Its
// slot reload() reads the file afresh.
using CreateRecordWindow = QWidget* (*)(const QString& path,
                                        const std::function<void(const QString&)>& errorBox,
                                        QWidget* parent);
inline constexpr char kCreateRecordWindow[] = "tavik_create_record_window";

}  // namespace tavik
