/*
 * Writes the parts of a mixed number into line edits, setting text and background together so that
 * nothing stays from the previous number.
 */
#include "window/problem_display.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

namespace tavik {

void SetBackground(QLineEdit& box, const QColor& colour) {
  // Changing a copy of the box's own palette keeps its text colour.
  QPalette palette = box.palette();
  palette.setColor(QPalette::Base, colour);
  box.setPalette(palette);
}

QColor WindowColour() { return QApplication::palette().color(QPalette::Base); }

void ShowPart(QLineEdit& box, std::int32_t value) {
  if (value != 0) {
    SetBackground(box, WindowColour());
    box.setText(QString::number(value));
  } else {
    SetBackground(box, kSilver);
    box.clear();
  }
}

void ShowMixedNumber(const MixedNumberBoxes& boxes, std::int32_t whole, std::int32_t den,
                     std::int32_t num, bool zeroAsDigit) {
  ShowPart(*boxes.whole, whole);
  ShowPart(*boxes.den, den);
  ShowPart(*boxes.num, num);
  // Must follow ShowPart, which has just emptied the whole-part box: 0, 0, 0 now gives "0", while
  // whole 0, den 4, num 3 leaves it silver.
  if (zeroAsDigit && whole == 0 && den == 0 && num == 0) {
    SetBackground(*boxes.whole, WindowColour());
    boxes.whole->setText(QStringLiteral("0"));
  }
}

}  // namespace tavik
