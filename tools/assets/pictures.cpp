// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/assets/pictures.h"

namespace assets {
namespace {

// The feedback pictures share a card: a pale face with a thin frame, so that
// they stand out from the grey panel around the picture box.
Drawing drawCard(const QColor& face, const QColor& frame) {
  Drawing d;
  d.size = 80;
  d.background = face;
  QPainterPath border;
  border.addRect(0.5, 0.5, 79, 79);
  d.stroke(border, frame, 1.0);
  return d;
}

void sparkle(Drawing& d, double cx, double cy, double r, const QColor& colour) {
  QPainterPath p;
  p.moveTo(cx, cy - r);
  p.quadTo(cx, cy, cx + r, cy);
  p.quadTo(cx, cy, cx, cy + r);
  p.quadTo(cx, cy, cx - r, cy);
  p.quadTo(cx, cy, cx, cy - r);
  p.closeSubpath();
  d.fill(p, colour);
}

}  // namespace

Drawing mascot() {
  Drawing d = drawCard(QColor(0xE6, 0xF4, 0xFF), QColor(0x8F, 0xB8, 0xD8));
  const QColor outline(0x7A, 0x4E, 0x10);
  const QColor body(0xFF, 0xD2, 0x3F);

  // Something soft to stand on.
  d.fill(ellipsePath(40, 73.5, 22, 3.5), QColor(0xB8, 0xD8, 0xEE));

  sparkle(d, 11, 12, 5, QColor(0xFF, 0xFF, 0xFF));
  sparkle(d, 69, 15, 4, QColor(0xFF, 0xB3, 0xC6));
  sparkle(d, 8, 62, 3.5, QColor(0xFF, 0xE0, 0x80));

  // A sprout on top of the head.
  QPainterPath stem;
  stem.moveTo(40, 19);
  stem.cubicTo(40, 14, 41, 11, 43, 8);
  d.stroke(stem, QColor(0x2E, 0x8B, 0x3E), 2.0);
  QPainterPath leftLeaf;
  leftLeaf.moveTo(41.5, 11);
  leftLeaf.cubicTo(36, 4, 29, 6, 28, 8);
  leftLeaf.cubicTo(31, 13, 37, 14, 41.5, 11);
  d.fillAndStroke(leftLeaf, QColor(0x6C, 0xCB, 0x5F), QColor(0x2E, 0x8B, 0x3E), 1.0);
  QPainterPath rightLeaf;
  rightLeaf.moveTo(43, 8);
  rightLeaf.cubicTo(47, 2, 54, 2, 56, 4);
  rightLeaf.cubicTo(53, 9, 48, 11, 43, 8);
  d.fillAndStroke(rightLeaf, QColor(0x6C, 0xCB, 0x5F), QColor(0x2E, 0x8B, 0x3E), 1.0);

  // Feet, then waving arms, then the round body over them.
  d.fillAndStroke(ellipsePath(30, 70, 7, 4), QColor(0xF5, 0x9E, 0x1B), outline, 1.5);
  d.fillAndStroke(ellipsePath(50, 70, 7, 4), QColor(0xF5, 0x9E, 0x1B), outline, 1.5);
  QPainterPath leftArm;
  leftArm.moveTo(17, 47);
  leftArm.quadTo(10, 42, 10, 33);
  QPainterPath rightArm;
  rightArm.moveTo(63, 47);
  rightArm.quadTo(70, 42, 70, 33);
  for (const QPainterPath& arm : {leftArm, rightArm}) {
    d.stroke(arm, outline, 6.0);
    d.stroke(arm, body, 3.0);
  }
  d.fillAndStroke(circlePath(10, 31, 3.6), body, outline, 1.5);
  d.fillAndStroke(circlePath(70, 31, 3.6), body, outline, 1.5);

  d.fillAndStroke(circlePath(40, 45, 25), body, outline, 2.0);
  // A lighter patch for a bit of roundness.
  d.fill(ellipsePath(31, 32, 8, 5), QColor(0xFF, 0xEC, 0x9E));

  // Eyes with a shine.
  const QColor eye(0x3A, 0x26, 0x12);
  d.fill(ellipsePath(31.5, 42, 3.3, 4.3), eye);
  d.fill(ellipsePath(48.5, 42, 3.3, 4.3), eye);
  d.fill(circlePath(32.6, 40.4, 1.3), Qt::white);
  d.fill(circlePath(49.6, 40.4, 1.3), Qt::white);

  // Rosy cheeks.
  d.fill(ellipsePath(24.5, 50.5, 4.5, 2.8), QColor(0xFF, 0x8F, 0x9C, 0xC0));
  d.fill(ellipsePath(55.5, 50.5, 4.5, 2.8), QColor(0xFF, 0x8F, 0x9C, 0xC0));

  // A big open smile with a tongue.
  QPainterPath mouth;
  mouth.moveTo(32, 51);
  mouth.cubicTo(33, 61, 47, 61, 48, 51);
  mouth.quadTo(40, 53, 32, 51);
  mouth.closeSubpath();
  d.fillAndStroke(mouth, QColor(0xB0, 0x30, 0x2A), outline, 1.5);
  QPainterPath tongue;
  tongue.moveTo(35.5, 56.5);
  tongue.cubicTo(37, 53.5, 43, 53.5, 44.5, 56.5);
  tongue.cubicTo(42, 59, 38, 59, 35.5, 56.5);
  tongue.closeSubpath();
  d.fill(tongue, QColor(0xFF, 0x8A, 0x8A));
  return d;
}

Drawing maru() {
  Drawing d = drawCard(QColor(0xFF, 0xFC, 0xF2), QColor(0xD9, 0xC9, 0xA6));
  // A hand-drawn circle whose end runs a little past its start.
  QPainterPath ring;
  const QRectF box(11, 11, 58, 58);
  ring.arcMoveTo(box, 115);
  ring.arcTo(box, 115, 372);
  d.stroke(ring, QColor(0xE6, 0x1E, 0x28), 9.0);
  sparkle(d, 67, 12, 5, QColor(0xFF, 0xC1, 0x07));
  sparkle(d, 12, 68, 3.5, QColor(0xFF, 0xC1, 0x07));
  return d;
}

Drawing batu() {
  Drawing d = drawCard(QColor(0xF4, 0xF8, 0xFF), QColor(0xA9, 0xBF, 0xDB));
  const QColor blue(0x1E, 0x5B, 0xC6);
  d.stroke(linePath(19, 19, 61, 61), blue, 10.0);
  d.stroke(linePath(61, 19, 19, 61), blue, 10.0);
  return d;
}

Drawing appIcon() {
  Drawing d;
  d.size = 256;
  // A warm orange tile with a lighter top half.
  d.fillAndStroke(roundedRectPath(12, 12, 232, 232, 48), QColor(0xFF, 0x9F, 0x1C),
                  QColor(0xD9, 0x73, 0x00), 8.0);
  QPainterPath glow;
  glow.moveTo(16, 128);
  glow.lineTo(16, 60);
  glow.quadTo(16, 16, 60, 16);
  glow.lineTo(196, 16);
  glow.quadTo(240, 16, 240, 60);
  glow.lineTo(240, 128);
  glow.closeSubpath();
  d.fill(glow, QColor(0xFF, 0xC0, 0x4D));

  const QColor chalk(0xFF, 0xFF, 0xFF);
  const QColor ink(0x7A, 0x3B, 0x00);
  // Numerator 1.
  QPainterPath one;
  one.moveTo(106, 54);
  one.lineTo(132, 34);
  one.lineTo(132, 104);
  // Fraction bar.
  QPainterPath bar = linePath(62, 128, 194, 128);
  // Denominator 2.
  QPainterPath two;
  two.moveTo(100, 168);
  two.cubicTo(102, 144, 158, 142, 156, 170);
  two.cubicTo(155, 186, 128, 198, 102, 224);
  two.lineTo(160, 224);
  // Each stroke twice: a dark edge under white chalk, readable at 16 pixels.
  for (const QPainterPath& p : {one, bar, two}) d.stroke(p, ink, 34.0);
  for (const QPainterPath& p : {one, bar, two}) d.stroke(p, chalk, 22.0);
  return d;
}

Drawing helpGlyph() {
  Drawing d;
  d.size = 33;
  d.fillAndStroke(roundedRectPath(1.5, 1.5, 30, 30, 6), QColor(0x1F, 0x5F, 0xD0),
                  QColor(0x0D, 0x35, 0x80), 1.0);
  d.fill(roundedRectPath(3, 3, 27, 12, 5), QColor(0x4A, 0x86, 0xE8));
  const QColor yellow(0xFF, 0xDA, 0x1A);
  const QColor shadow(0x0A, 0x2A, 0x66);
  QPainterPath hook;
  hook.moveTo(11.0, 11.5);
  hook.cubicTo(11.0, 5.5, 22.0, 5.5, 22.0, 11.0);
  hook.cubicTo(22.0, 15.5, 16.5, 15.5, 16.5, 20.0);
  // A dark shadow one pixel down and right, then the yellow mark.
  QPainterPath hookShadow = hook.translated(0.8, 0.8);
  d.stroke(hookShadow, shadow, 4.2);
  d.fill(circlePath(17.3, 25.8, 2.5), shadow);
  d.stroke(hook, yellow, 4.2);
  d.fill(circlePath(16.5, 25.0, 2.5), yellow);
  return d;
}

Drawing printGlyph() {
  Drawing d;
  d.size = 33;
  d.fillAndStroke(roundedRectPath(1.5, 1.5, 30, 30, 6), QColor(0x2E, 0xA0, 0x4A),
                  QColor(0x15, 0x63, 0x28), 1.0);
  d.fill(roundedRectPath(3, 3, 27, 12, 5), QColor(0x5C, 0xC2, 0x70));
  const QColor edge(0x20, 0x2A, 0x30);
  // Paper going in at the back.
  d.fillAndStroke(roundedRectPath(10.5, 5.5, 12, 9, 0.5), Qt::white, edge, 1.0);
  // The printer body with its slot and a lamp.
  d.fillAndStroke(roundedRectPath(5.5, 12.5, 22, 10, 2), QColor(0xE8, 0xEC, 0xEF), edge, 1.0);
  d.fill(roundedRectPath(8, 19, 17, 2, 1), QColor(0x55, 0x60, 0x66));
  d.fill(circlePath(24.0, 15.8, 1.3), QColor(0xFF, 0x8C, 0x00));
  // The printed page coming out, with a few lines on it.
  d.fillAndStroke(roundedRectPath(10.5, 20.5, 12, 8, 0.5), Qt::white, edge, 1.0);
  const QColor lines(0x5A, 0x7A, 0x9A);
  d.stroke(linePath(12.8, 23.3, 20.2, 23.3), lines, 1.0);
  d.stroke(linePath(12.8, 25.8, 18.2, 25.8), lines, 1.0);
  return d;
}

}  // namespace assets
