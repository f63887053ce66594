// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assets/drawing.h"

#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QTextStream>

namespace assets {

// The default QColor() is invalid, and that is how a shape says it has no stroke; render() and
// toSvg() both test isValid() before using either colour. Shapes are drawn in the order they were
// added, so later ones cover earlier ones.
void Drawing::fill(const QPainterPath& path, const QColor& colour) {
  shapes.push_back(Shape{path, colour, QColor(), 0.0});
}

void Drawing::stroke(const QPainterPath& path, const QColor& colour, double width) {
  shapes.push_back(Shape{path, QColor(), colour, width});
}

void Drawing::fillAndStroke(const QPainterPath& path, const QColor& fillColour,
                            const QColor& strokeColour, double width) {
  shapes.push_back(Shape{path, fillColour, strokeColour, width});
}

QImage render(const Drawing& drawing, int pixels) {
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it is filled even when the drawing has no
  // background.
  image.fill(drawing.background.isValid() ? drawing.background : QColor(Qt::transparent));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Paths stay in drawing units: a 32-unit drawing rendered at 64 pixels is scaled by 2, stroke
  // widths included.
  painter.scale(pixels / drawing.size, pixels / drawing.size);
  for (const Shape& shape : drawing.shapes) {
    painter.setBrush(shape.fill.isValid() ? QBrush(shape.fill) : QBrush(Qt::NoBrush));
    if (shape.stroke.isValid()) {
      painter.setPen(QPen(shape.stroke, shape.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
      painter.setPen(Qt::NoPen);
    }
    painter.drawPath(shape.path);
  }
  // The painter has to let go of the image before it is returned, as it would otherwise still be
  // active while the return value is made.
  painter.end();
  return image;
}

namespace {

// Three fixed decimals guarantee a point, so trimming zeros stops there: 100.000 becomes "100."
// and then "100", while 2.500 becomes "2.5".
QString svgNumber(double v) {
  QString s = QString::number(v, 'f', 3);
  while (s.endsWith('0')) s.chop(1);
  if (s.endsWith('.')) s.chop(1);
  // A tiny negative such as -0.0001 is rounded to "-0.000" and trimmed to "-0".
  if (s == "-0") s = "0";
  return s;
}

// A subpath that ends where it started is closed, as QPainterPath treats it
// when stroking; SVG needs the "Z" to join its ends instead of capping them.
QString pathData(const QPainterPath& path) {
  QString d;
  QPointF start;
  const int count = path.elementCount();
  // Here last is the index of the segment's final element, which for a curve is its end point, so
  // that last + 1 is the next segment or subpath.
  auto closesHere = [&](int last, QPointF end) {
    const bool subpathEnds = last + 1 >= count || path.elementAt(last + 1).isMoveTo();
    return subpathEnds && end == start;
  };
  for (int i = 0; i < count; ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement:
        start = QPointF(e.x, e.y);
        d += QString("M%1 %2").arg(svgNumber(e.x), svgNumber(e.y));
        break;
      case QPainterPath::LineToElement:
        // "Z" draws the straight line back to the start itself, so it replaces the closing line: a
        // triangle comes out as M, L, L, Z.
        d += closesHere(i, QPointF(e.x, e.y)) ? QString("Z")
                                               : QString("L%1 %2").arg(svgNumber(e.x), svgNumber(e.y));
        break;
      case QPainterPath::CurveToElement: {
        // A curve takes three elements: this one holds the first control point, the next two the
        // second control point and the end.
        const QPainterPath::Element c2 = path.elementAt(i + 1);
        const QPainterPath::Element end = path.elementAt(i + 2);
        d += QString("C%1 %2 %3 %4 %5 %6")
                 .arg(svgNumber(e.x), svgNumber(e.y), svgNumber(c2.x), svgNumber(c2.y), svgNumber(end.x), svgNumber(end.y));
        // Leaves i on the end point, as closesHere() needs; the loop's own increment then moves
        // past the curve.
        i += 2;
        if (closesHere(i, QPointF(end.x, end.y))) d += "Z";
        break;
      }
      case QPainterPath::CurveToDataElement:
        break;  // consumed with its curve
    }
  }
  return d;
}

// HexRgb drops the alpha, which is why toSvg() writes a shape's opacity as a separate attribute.
QString colourOf(const QColor& c) { return c.name(QColor::HexRgb); }

}  // namespace

QString toSvg(const Drawing& drawing) {
  QString out;
  QTextStream s(&out);
  const QString size = svgNumber(drawing.size);
  s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << size << "\" height=\"" << size
    << "\" viewBox=\"0 0 " << size << ' ' << size << "\">\n";
  if (drawing.background.isValid()) {
    s << "  <rect width=\"" << size << "\" height=\"" << size << "\" fill=\""
      << colourOf(drawing.background) << "\"/>\n";
  }
  for (const Shape& shape : drawing.shapes) {
    s << "  <path d=\"" << pathData(shape.path) << "\"";
    if (shape.fill.isValid()) {
      s << " fill=\"" << colourOf(shape.fill) << "\"";
      if (shape.fill.alpha() < 255) s << " fill-opacity=\"" << svgNumber(shape.fill.alphaF()) << "\"";
      // SVG fills by the nonzero rule unless told otherwise, which could fill holes that the
      // odd-even rule leaves open.
      if (shape.path.fillRule() == Qt::OddEvenFill) s << " fill-rule=\"evenodd\"";
    } else {
      s << " fill=\"none\"";
    }
    if (shape.stroke.isValid()) {
      // Round caps and joins match the pen in render(), so both outputs show the same line ends.
      s << " stroke=\"" << colourOf(shape.stroke) << "\" stroke-width=\"" << svgNumber(shape.width)
        << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
      if (shape.stroke.alpha() < 255) {
        s << " stroke-opacity=\"" << svgNumber(shape.stroke.alphaF()) << "\"";
      }
    }
    s << "/>\n";
  }
  s << "</svg>\n";
  return out;
}

QPainterPath circlePath(double cx, double cy, double r) { return ellipsePath(cx, cy, r, r); }

QPainterPath ellipsePath(double cx, double cy, double rx, double ry) {
  QPainterPath p;
  p.addEllipse(QPointF(cx, cy), rx, ry);
  return p;
}

QPainterPath linePath(double x1, double y1, double x2, double y2) {
  QPainterPath p;
  p.moveTo(x1, y1);
  p.lineTo(x2, y2);
  return p;
}

QPainterPath roundedRectPath(double x, double y, double w, double h, double r) {
  QPainterPath p;
  p.addRoundedRect(QRectF(x, y, w, h), r, r);
  return p;
}

// Angles are in degrees, counter-clockwise from three o'clock: centre (10, 10), radius 5, start 0
// and sweep 90 run from (15, 10) to (10, 5).
QPainterPath arcPath(double cx, double cy, double r, double startDeg, double sweepDeg) {
  const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
  QPainterPath p;
  // Without this move, arcTo() would join the arc to the path's current position, the origin, with
  // a line.
  p.arcMoveTo(box, startDeg);
  p.arcTo(box, startDeg, sweepDeg);
  return p;
}

}  // namespace assets
