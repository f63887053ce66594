// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QTextBrowser;

namespace tavik {

// The help window: a page of HTML shown in a window of its own beside the
// main window. It is not modal; the learner can go on practising.
class HelpWindow final : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent);

  // Shows the page from its beginning; the window takes the page's title,
  // or fallbackTitle when the page has none. Pictures the page names are
  // looked up in the current directory.
  void showPage(const QString& html, const QString& fallbackTitle);

  QTextBrowser* page() const { return page_; }

 private:
  QTextBrowser* page_ = nullptr;
};

}  // namespace tavik
