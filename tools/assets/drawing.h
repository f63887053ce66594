// SPDX-License-Identifier: GPL-3.0-or-later
// A picture as a list of filled and stroked outlines, so that one design can
// be rendered into bitmaps of any size and written out as SVG.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include <vector>

namespace assets {

struct Shape {
  QPainterPath path;
  QColor fill;    // an invalid colour: not filled
  QColor stroke;  // an invalid colour: not stroked
  double width = 0.0;
};

struct Drawing {
  double size = 0.0;  // the design is a square of this many units
  QColor background;  // an invalid colour: transparent
  std::vector<Shape> shapes;

  void fill(const QPainterPath& path, const QColor& colour);
  void stroke(const QPainterPath& path, const QColor& colour, double width);
  void fillAndStroke(const QPainterPath& path, const QColor& fillColour,
                     const QColor& strokeColour, double width);
};

// Renders the drawing into a square image of pixels x pixels (ARGB32,
// premultiplied); the background is transparent unless the drawing has one.
QImage render(const Drawing& drawing, int pixels);

// The same drawing as an SVG document whose view box is the design square.
QString toSvg(const Drawing& drawing);

// Shape helpers in design units.
QPainterPath circlePath(double cx, double cy, double r);
QPainterPath ellipsePath(double cx, double cy, double rx, double ry);
QPainterPath linePath(double x1, double y1, double x2, double y2);
QPainterPath roundedRectPath(double x, double y, double w, double h, double r);
// An arc of a circle, angles in degrees, counter-clockwise as on paper
// (0 = three o'clock, 90 = twelve o'clock).
QPainterPath arcPath(double cx, double cy, double r, double startDeg, double sweepDeg);

}  // namespace assets
