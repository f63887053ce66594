// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/digit_box.h"

#include <QEvent>
#include <QInputMethodQueryEvent>
#include <QLineEdit>

namespace tavik {
namespace {

// Answers "does this box take an input method?" with no. Qt and the input
// method's plugin ask the focused object just that (Qt::ImEnabled) before
// they hand it a key; a QLineEdit that is not read-only says yes whatever
// its Qt::WA_InputMethodEnabled, so the attribute alone does not keep the
// input method out.
class InputMethodRefusal final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::InputMethodQuery) return false;
    auto& query = *static_cast<QInputMethodQueryEvent*>(event);
    if (!query.queries().testFlag(Qt::ImEnabled)) return false;
    // The box answers whatever else was asked with it (hints, cursor).
    watched->event(&query);
    query.setValue(Qt::ImEnabled, false);
    return true;
  }
};

}  // namespace

void makeDigitBox(QLineEdit& box) {
  box.setAttribute(Qt::WA_InputMethodEnabled, false);
  box.installEventFilter(new InputMethodRefusal(&box));
  box.setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
}

}  // namespace tavik
