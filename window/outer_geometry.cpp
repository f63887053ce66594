// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/outer_geometry.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>
#include <QWindow>

namespace tavik {

OuterGeometry::OuterGeometry(QWidget& window, const QRect& outer)
    : QObject(&window), window_(window), outer_(outer) {
  // Before the window is created the position is that of its frame.
  window_.move(outer_.topLeft());
  window_.resize(outer_.size());
  window_.installEventFilter(this);
}

bool OuterGeometry::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_ || event->type() != QEvent::Move) return false;
  const QWindow* handle = window_.windowHandle();
  if (handle == nullptr || !window_.isVisible()) return false;
  const QMargins frame = handle->frameMargins();
  if (frame.isNull()) return false;  // no frame (yet)
  // Once: later the learner may move and size the window as they like.
  window_.removeEventFilter(this);
  const QSize client = outer_.size().shrunkBy(frame);
  if (window_.size() != client) window_.resize(client);
  if (window_.frameGeometry().topLeft() != outer_.topLeft()) window_.move(outer_.topLeft());
  return false;
}

}  // namespace tavik
