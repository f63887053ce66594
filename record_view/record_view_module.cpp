// SPDX-License-Identifier: GPL-3.0-or-later
// The module tavik_record_view: the record window with its chart.
#include "record_view/record_view_module.h"

#include "record_view/record_window.h"

extern "C" Q_DECL_EXPORT QWidget* tavik_create_record_window(
    const QString& path, const std::function<void(const QString&)>& errorBox,
    const tavik::RecordViewActions& actions, QWidget* parent) {
  return new tavik::RecordWindow(path, errorBox, parent, actions);
}
