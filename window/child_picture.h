// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

class QPainter;
class QRect;

namespace tavik {

// Draws the child's picture (an index into kChildPictures) into the square
// rect: simple shapes in strong colours, drawn here rather than read from
// files, so that every child has one even when no picture file can be read.
void drawChildPicture(QPainter& painter, const QRect& rect, int picture);
QPixmap childPicture(int picture, int size);

}  // namespace tavik
