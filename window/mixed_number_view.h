// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>
#include <cstdint>

class QFont;
class QFrame;
class QLineEdit;

namespace tavik {

// The colours of the boxes, as RGB.
inline const QColor kSilver{0xC0, 0xC0, 0xC0};  // an absent part
inline const QColor kWhite{0xFF, 0xFF, 0xFF};   // the operator box
inline const QColor kBlack{0x00, 0x00, 0x00};
inline const QColor kNavy{0x00, 0x00, 0x80};    // what the learner types

void setBackground(QWidget& box, const QColor& colour);
void setTextColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour);
// The system's window colour, the background of a box that shows a number.
QColor windowColour();

// A mixed number as it is written: the whole part at middle height, the
// numerator above a bar and the denominator below it. Shows an operand or
// the revealed answer (read-only), or takes the learner's answer (editable).
class MixedNumberView final : public QWidget {
  Q_OBJECT
 public:
  enum class Mode { ReadOnly, Editable };

  // Where the parts stand, in the parent's coordinates; the bar is one
  // pixel high.
  struct Placement {
    QRect whole;
    QRect numerator;
    QRect bar;
    QRect denominator;
  };

  // The parts are named prefix + "WholeBox", "NumeratorBox", "DenominatorBox"
  // and "Bar", the view itself prefix + "Number".
  MixedNumberView(const QString& prefix, const Placement& placement, const QFont& font, Mode mode,
                  QWidget* parent);

  QLineEdit* wholeBox() const { return whole_; }
  QLineEdit* numeratorBox() const { return numerator_; }
  QLineEdit* denominatorBox() const { return denominator_; }
  QFrame* bar() const { return bar_; }

  // A part that is not 0 shows in decimal on the window colour; a part that
  // is 0 is absent: an empty box on silver. With zeroAsDigit a number that is
  // 0 altogether shows a single "0" in the whole-part box.
  void showNumber(std::int32_t whole, std::int32_t den, std::int32_t num, bool zeroAsDigit);
  void clear();
  void setBackground(const QColor& colour);
  // Names the view and its parts for a screen reader: the parts after the
  // number they belong to (number + "の整数部分", "の分子" and "の分母"); the
  // view reads as a group and the bar as a separator.
  void setAccessibleNames(const QString& number);

 private:
  QLineEdit* whole_;
  QLineEdit* numerator_;
  QFrame* bar_;
  QLineEdit* denominator_;
};

}  // namespace tavik
