// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace tavik {

// Places a top-level window by its outer edge: the frame that the window
// manager adds (title bar and borders) gets the top-left corner and the size
// of outer, and the client area is what remains inside it.
//
// The frame's size is known only once the window is on screen and the window
// manager has put its frame around it. Until then the client area has the
// outer size; the first move that reports a frame (as the window manager
// takes the window in, before its first paint) shrinks it by the frame once.
// Without a window manager there is no frame, and the client area keeps the
// outer size.
class OuterGeometry final : public QObject {
  Q_OBJECT
 public:
  // Owned by window.
  OuterGeometry(QWidget& window, const QRect& outer);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  QRect outer_;
};

}  // namespace tavik
