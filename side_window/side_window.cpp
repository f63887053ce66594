// SPDX-License-Identifier: GPL-3.0-or-later
#include "side_window/side_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace tavik {
namespace {

constexpr char kSideWindowProperty[] = "tavikSideWindow";
// How long after it is shown the window manager may still place the window
// and put its frame around it; the learner's own moves come later.
constexpr int kSettleMs = 3000;

// A plain QWidget reads as a filler; a window beside the main one is a
// frame, named by its title (QAccessibleWidget names a window so).
QAccessibleInterface* sideWindowFactory(const QString& /*className*/, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr || !widget->isWindow() || !widget->property(kSideWindowProperty).toBool()) {
    return nullptr;
  }
  return new QAccessibleWidget(widget, QAccessible::Window);
}

QMargins marginsOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(),
          frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// Fits the window each time it is shown, and once more when the window
// manager has placed it and told the size of its frame.
class ScreenFit final : public QObject {
 public:
  ScreenFit(QWidget& window, std::function<QSize()> preferred)
      : QObject(&window), window_(window), preferred_(std::move(preferred)) {
    setObjectName(QStringLiteral("screenFit"));
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_) return false;
    switch (event->type()) {
      case QEvent::Show:
        // Before the window is mapped: the frame is guessed from one that
        // is already on the screen.
        fit(guessedMargins());
        shownBefore_ = true;
        shown_.start();
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (shown_.isValid() && shown_.elapsed() < kSettleMs && !fits()) fit(marginsOf(window_));
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QRect available() const {
    const QWidget* parent = window_.parentWidget();
    QScreen* screen = shownBefore_ || parent == nullptr ? window_.screen()
                                                        : parent->window()->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
  }

  QMargins guessedMargins() const {
    if (shownBefore_) return marginsOf(window_);
    const QWidget* parent = window_.parentWidget();
    if (parent != nullptr && parent->window()->isVisible()) return marginsOf(*parent->window());
    return {};
  }

  bool fits() const {
    const QRect area = available();
    return area.isEmpty() || area.contains(window_.frameGeometry());
  }

  void fit(const QMargins& frame) {
    const QRect area = available();
    if (area.isEmpty()) return;
    const bool placed = window_.testAttribute(Qt::WA_Moved) || shownBefore_;
    // A window never placed is left to the window manager to place, as
    // long as its frame fits the screen; it is placed here only once it is
    // on the screen and does not fit.
    const QRect wanted =
        fittedGeometry(preferred_(), frame, area, placed ? window_.geometry().topLeft()
                                                       : area.topLeft() + QPoint(frame.left(), frame.top()));
    if (placed) {
      window_.setGeometry(wanted);
    } else {
      window_.resize(wanted.size());
    }
  }

  QWidget& window_;
  std::function<QSize()> preferred_;
  QElapsedTimer shown_;
  bool shownBefore_ = false;
};

}  // namespace

void makeSideWindow(QWidget& window, const QSize& preferred) {
  makeSideWindow(window, [preferred] { return preferred; });
}

void makeSideWindow(QWidget& window, std::function<QSize()> preferred) {
  static const bool installed = [] {
    QAccessible::installFactory(sideWindowFactory);
    return true;
  }();
  static_cast<void>(installed);
  window.setWindowFlag(Qt::Window);
  window.setProperty(kSideWindowProperty, true);
  // An interface made before the property was set has the old role.
  QAccessibleInterface* current = QAccessible::queryAccessibleInterface(&window);
  if (current != nullptr && current->role() != QAccessible::Window) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
  }
  window.resize(preferred());
  new ScreenFit(window, std::move(preferred));
}

QRect fittedGeometry(const QSize& preferred, const QMargins& frame, const QRect& available,
                     const QPoint& placed) {
  const QSize room(available.width() - frame.left() - frame.right(),
                   available.height() - frame.top() - frame.bottom());
  const QSize size = preferred.boundedTo(room).expandedTo(QSize(1, 1));
  QRect outer(placed - QPoint(frame.left(), frame.top()),
              size.grownBy(frame));
  outer.moveLeft(std::clamp(outer.left(), available.left(),
                            std::max(available.left(), available.right() + 1 - outer.width())));
  outer.moveTop(std::clamp(outer.top(), available.top(),
                           std::max(available.top(), available.bottom() + 1 - outer.height())));
  return outer.marginsRemoved(frame);
}

QScrollArea* scrollingBody(QWidget* content, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setWidget(content);
  return area;
}

}  // namespace tavik
