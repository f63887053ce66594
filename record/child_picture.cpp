// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/child_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>

#include "record/children.h"

namespace tavik {
namespace {

void star(QPainter& p, const QRectF& r) {
  QPolygonF points;
  const QPointF centre = r.center();
  for (int i = 0; i < 10; ++i) {
    const double radius = (i % 2 == 0 ? 0.5 : 0.21) * r.width();
    const double angle = -M_PI / 2 + i * M_PI / 5;
    points << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
  }
  p.setBrush(QColor(0xF5, 0xB8, 0x00));
  p.drawPolygon(points);
}

void flower(QPainter& p, const QRectF& r) {
  const QPointF centre = r.center();
  const double petal = r.width() * 0.22;
  p.setBrush(QColor(0xE8, 0x4A, 0x8A));
  for (int i = 0; i < 5; ++i) {
    const double angle = -M_PI / 2 + i * 2 * M_PI / 5;
    const QPointF at = centre + QPointF(r.width() * 0.24 * std::cos(angle),
                                        r.width() * 0.24 * std::sin(angle));
    p.drawEllipse(at, petal, petal);
  }
  p.setBrush(QColor(0xFF, 0xD7, 0x3A));
  p.drawEllipse(centre, petal * 0.8, petal * 0.8);
}

void fish(QPainter& p, const QRectF& r) {
  p.setBrush(QColor(0x2A, 0x8B, 0xD8));
  const QRectF body(r.left() + r.width() * 0.05, r.top() + r.height() * 0.25, r.width() * 0.65,
                    r.height() * 0.5);
  QPolygonF tail;
  tail << QPointF(body.right() - r.width() * 0.05, r.center().y())
       << QPointF(r.right(), r.top() + r.height() * 0.22)
       << QPointF(r.right(), r.bottom() - r.height() * 0.22);
  p.drawPolygon(tail);
  p.drawEllipse(body);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(body.left() + body.width() * 0.25, body.center().y() - body.height() * 0.1),
                r.width() * 0.06, r.width() * 0.06);
}

void moon(QPainter& p, const QRectF& r) {
  QPainterPath whole;
  whole.addEllipse(r.adjusted(r.width() * 0.08, r.height() * 0.08, -r.width() * 0.08,
                              -r.height() * 0.08));
  QPainterPath bite;
  bite.addEllipse(r.adjusted(r.width() * 0.35, 0, r.width() * 0.2, -r.height() * 0.15));
  p.setBrush(QColor(0xF0, 0xC8, 0x30));
  p.drawPath(whole.subtracted(bite));
}

void heart(QPainter& p, const QRectF& r) {
  QPainterPath path;
  const double w = r.width();
  const double h = r.height();
  path.moveTo(r.left() + w * 0.5, r.top() + h * 0.9);
  path.cubicTo(r.left() - w * 0.1, r.top() + h * 0.45, r.left() + w * 0.2, r.top() - h * 0.05,
               r.left() + w * 0.5, r.top() + h * 0.28);
  path.cubicTo(r.left() + w * 0.8, r.top() - h * 0.05, r.left() + w * 1.1, r.top() + h * 0.45,
               r.left() + w * 0.5, r.top() + h * 0.9);
  p.setBrush(QColor(0xE0, 0x30, 0x40));
  p.drawPath(path);
}

void mountain(QPainter& p, const QRectF& r) {
  QPolygonF hill;
  hill << QPointF(r.left(), r.bottom() - r.height() * 0.1) << QPointF(r.center().x(), r.top() + r.height() * 0.12)
       << QPointF(r.right(), r.bottom() - r.height() * 0.1);
  p.setBrush(QColor(0x3A, 0x9A, 0x4A));
  p.drawPolygon(hill);
  QPolygonF snow;
  snow << QPointF(r.center().x() - r.width() * 0.14, r.top() + r.height() * 0.36)
       << QPointF(r.center().x(), r.top() + r.height() * 0.12)
       << QPointF(r.center().x() + r.width() * 0.14, r.top() + r.height() * 0.36);
  p.setBrush(Qt::white);
  p.drawPolygon(snow);
}

void ball(QPainter& p, const QRectF& r) {
  const QRectF inner = r.adjusted(r.width() * 0.08, r.height() * 0.08, -r.width() * 0.08,
                                  -r.height() * 0.08);
  p.setBrush(QColor(0xF0, 0x70, 0x20));
  p.drawEllipse(inner);
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(inner.left(), inner.center().y()), QPointF(inner.right(), inner.center().y()));
  p.drawArc(inner.adjusted(inner.width() * 0.25, 0, -inner.width() * 0.25, 0), 0, 360 * 16);
}

void house(QPainter& p, const QRectF& r) {
  p.setBrush(QColor(0xF2, 0xE2, 0xB0));
  p.drawRect(QRectF(r.left() + r.width() * 0.18, r.top() + r.height() * 0.45, r.width() * 0.64,
                    r.height() * 0.45));
  QPolygonF roof;
  roof << QPointF(r.left() + r.width() * 0.05, r.top() + r.height() * 0.48)
       << QPointF(r.center().x(), r.top() + r.height() * 0.1)
       << QPointF(r.right() - r.width() * 0.05, r.top() + r.height() * 0.48);
  p.setBrush(QColor(0xC0, 0x38, 0x30));
  p.drawPolygon(roof);
  p.setBrush(QColor(0x80, 0x50, 0x30));
  p.drawRect(QRectF(r.center().x() - r.width() * 0.08, r.top() + r.height() * 0.65,
                    r.width() * 0.16, r.height() * 0.25));
}

using Draw = void (*)(QPainter&, const QRectF&);
// In the order of kChildPictures.
constexpr Draw kDraw[] = {star, flower, fish, moon, heart, mountain, ball, house};
static_assert(std::size(kDraw) == kChildPictures.size());

}  // namespace

void drawChildPicture(QPainter& painter, const QRect& rect, int picture) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x30, 0x30, 0x30), std::max(1.0, rect.width() / 40.0)));
  const std::size_t index = static_cast<std::size_t>(picture) % std::size(kDraw);
  kDraw[index](painter, QRectF(rect).adjusted(1, 1, -1, -1));
  painter.restore();
}

QPixmap childPicture(int picture, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  drawChildPicture(painter, QRect(0, 0, size, size), picture);
  return pixmap;
}

}  // namespace tavik
