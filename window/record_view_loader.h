// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

#include "record_view/record_view_module.h"

class QWidget;

namespace tavik {

// A new record window from the module tavik_record_view, loaded at the first
// call; nullptr when the module cannot be found. See record/record_view_module.h.
QWidget* loadRecordWindow(const QString& path, const std::function<void(const QString&)>& errorBox,
                          QWidget* parent, const RecordViewActions& actions = {});

// The module's file name, for the error box when it is missing.
inline constexpr char kRecordViewModule[] = "tavik_record_view";

}  // namespace tavik
