// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/record_view_loader.h"

#include <QCoreApplication>
#include <QLibrary>

#include "record_view/record_view_module.h"

namespace tavik {

QWidget* loadRecordWindow(const QString& path, const std::function<void(const QString&)>& errorBox,
                          QWidget* parent, const RecordViewActions& actions) {
  static CreateRecordWindow create = nullptr;
  if (create == nullptr) {
    // Beside the program in the build tree, in its library folder once
    // installed, and where the build put it (for the tests).
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString candidates[] = {
        programDir + QStringLiteral("/tavik_record_view"),
        programDir + QStringLiteral("/" TAVIK_SOUND_MODULE_FROM_BINDIR "/tavik_record_view"),
        QStringLiteral(TAVIK_RECORD_VIEW_BUILD_PATH),
    };
    for (const QString& candidate : candidates) {
      QLibrary module(candidate);
      // The module stays loaded for the rest of the program.
      create = reinterpret_cast<CreateRecordWindow>(module.resolve(kCreateRecordWindow));
      if (create != nullptr) break;
    }
  }
  return create != nullptr ? create(path, errorBox, actions, parent) : nullptr;
}

}  // namespace tavik
