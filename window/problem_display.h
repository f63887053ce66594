#pragma once

#include <QColor>
#include <cstdint>

class QLineEdit;

namespace tavik {

// The colours of the boxes, as RGB.
inline const QColor kSilver{0xC0, 0xC0, 0xC0};  // an absent part
inline const QColor kWhite{0xFF, 0xFF, 0xFF};   // the operator box

// The three boxes of a mixed number as written: the whole part to the
// left, the numerator above the bar and the denominator below it.
struct MixedNumberBoxes {
  QLineEdit* whole;
  QLineEdit* den;
  QLineEdit* num;
};

void SetBackground(QLineEdit& box, const QColor& colour);
// The system's window colour, the background of a box that shows a number.
QColor WindowColour();

// A part that is not 0 shows in decimal on the window colour; a part that is
// 0 is absent: an empty box on silver.
void ShowPart(QLineEdit& box, std::int32_t value);

// The three parts of a mixed number; with zeroAsDigit a number that is 0
// altogether shows a single "0" in the whole-part box.
void ShowMixedNumber(const MixedNumberBoxes& boxes, std::int32_t whole, std::int32_t den,
                     std::int32_t num, bool zeroAsDigit);

}  // namespace tavik
