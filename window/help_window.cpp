// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/help_window.h"

#include <QDir>
#include <QScrollBar>
#include <QTextCursor>

namespace tavik {

HelpWindow::HelpWindow(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowFlag(Qt::Window);
  setOpenExternalLinks(true);
  resize(480, 520);
}

void HelpWindow::showPage(const QString& html, const QString& fallbackTitle) {
  setSearchPaths({QDir::currentPath()});
  setHtml(html);
  const QString title = documentTitle();
  setWindowTitle(title.isEmpty() ? fallbackTitle : title);
  moveCursor(QTextCursor::Start);
  verticalScrollBar()->setValue(0);
  show();
  raise();
  activateWindow();
}

}  // namespace tavik
