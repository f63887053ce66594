// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt widgets window with about as many controls as the tavik window
// (17 line edits, 9 labels, 3 radio groups with 11 items, 4 panels, 4 lines,
// 5 buttons, a check box), plain fonts, no logic: the yardstick for the
// start-up time and memory of the real window.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("bare window"));
  window.setGeometry(11, 6, 568, 552);

  const int items[] = {7, 2, 2};
  for (int g = 0; g < 3; ++g) {
    auto* group = new QGroupBox(QStringLiteral("group %1").arg(g), &window);
    group->setGeometry(8 + 150 * g, 8, 140, 73);
    for (int i = 0; i < items[g]; ++i) {
      auto* item = new QRadioButton(QStringLiteral("item %1").arg(i), group);
      item->setGeometry(8 + 60 * (i / 3), 18 + 17 * (i % 3), 58, 17);
      item->setChecked(i == 0);
    }
  }
  QWidget* panels[4];
  for (int p = 0; p < 4; ++p) {
    auto* panel = new QFrame(&window);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(40 + 120 * p, 88, 110, 240);
    panels[p] = panel;
    auto* line = new QFrame(panel);
    line->setGeometry(8, 64, 73, 1);
    line->setAutoFillBackground(true);
  }
  for (int e = 0; e < 17; ++e) {
    auto* edit = new QLineEdit(panels[e % 4]);
    edit->setGeometry(8, 8 + 40 * (e / 4), 57, 35);
    edit->setReadOnly(e > 3);
  }
  for (int l = 0; l < 9; ++l) {
    auto* label = new QLabel(QStringLiteral("label %1").arg(l), &window);
    label->setGeometry(128 + 48 * l, 352, 44, 21);
  }
  for (int b = 0; b < 3; ++b) {
    auto* button = new QPushButton(QStringLiteral("button %1").arg(b), &window);
    button->setGeometry(128 + 130 * b, 432, 120, 33);
  }
  auto* tool = new QToolButton(&window);
  tool->setGeometry(504, 400, 33, 33);
  auto* print = new QPushButton(&window);
  print->setGeometry(496, 456, 49, 41);
  auto* check = new QCheckBox(QStringLiteral("check"), &window);
  check->setGeometry(136, 480, 113, 17);
  auto* picture = new QLabel(&window);
  picture->setGeometry(24, 352, 80, 80);

  window.show();
  return QApplication::exec();
}
