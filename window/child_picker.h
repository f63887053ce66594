// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

namespace tavik {

// The window with which a child picks their own name before practising,
// when the computer has more than one child: one large button per child with
// their picture and name, in the adults' order. Arrow keys move between the
// buttons, Enter or Space picks, Tab and a click work as anywhere. Each
// button reads its child's name to a screen reader. With many children a
// row of kana initials comes first and narrows the buttons to the names
// that begin with that row.
class ChildPicker final : public QWidget {
  Q_OBJECT
 public:
  struct Entry {
    QString id;
    QString name;
    int picture = 0;
  };
  // More children than this bring the row of initials.
  static constexpr int kMaxWithoutInitials = 12;
  static constexpr int kColumns = 3;

  explicit ChildPicker(std::vector<Entry> children, QWidget* parent = nullptr);

  // The row of kana initials (0 あ … 9 わ) that the name's first character
  // belongs to, in hiragana, katakana or half-width katakana; -1 for any
  // other first character.
  static int initialRow(const QString& name);
  // Shows only the names of that row (-1 those of no row); kAll every name.
  static constexpr int kAll = -2;
  // A button group takes -1 for "number it yourself" and numbers such buttons
  // -2, -3 …: the initials' buttons get their rows (-1 the names that begin
  // with no kana, kAll every name) shifted into the positive numbers.
  static constexpr int kButtonIdOffset = 100;
  void narrowTo(int row);

  // The children's buttons, in the list's order (some may be hidden).
  const std::vector<QPushButton*>& childButtons() const { return childButtons_; }

 signals:
  void picked(const QString& id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void createInitials();
  void placeButtons();
  std::vector<QPushButton*> visibleButtons() const;

  std::vector<Entry> children_;
  QLabel* titleLabel_ = nullptr;
  QWidget* initialsRow_ = nullptr;
  QButtonGroup* initialButtons_ = nullptr;
  QScrollArea* scrollArea_ = nullptr;
  QWidget* buttonArea_ = nullptr;
  QGridLayout* buttonGrid_ = nullptr;
  std::vector<QPushButton*> childButtons_;
};

}  // namespace tavik
