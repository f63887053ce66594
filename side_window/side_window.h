// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QScrollArea;
class QWidget;

namespace tavik {

// Makes widget a window beside the main one (the record, a run's answers,
// the help): a window of its own, a frame named by its title to assistive
// technology, so that a screen reader announces it as it opens, and fitted
// into its screen each time it is shown. There it takes preferred (its
// client area) where that fits in the screen's available area (the panel
// left out), and less where it does not, with its frame wholly inside that
// area; what no longer fits then scrolls inside it (see scrollingBody). On a
// screen large enough nothing changes.
void makeSideWindow(QWidget& window, const QSize& preferred);
// The same with the size asked for each time the window is shown, when its
// children are polished and its layout is set up.
void makeSideWindow(QWidget& window, std::function<QSize()> preferred);

// The geometry of the client area for a window asking for preferred, whose
// frame adds frame around it, in available; at placed when its frame fits
// there as it is, else moved in as little as it takes.
QRect fittedGeometry(const QSize& preferred, const QMargins& frame, const QRect& available,
                     const QPoint& placed);

// content in a scroll area without a frame of its own that gives content all
// the room there is, scrolling only where the window is smaller than what
// content needs. The buttons that act on the whole window stay outside it.
QScrollArea* scrollingBody(QWidget* content, QWidget* parent);

}  // namespace tavik
