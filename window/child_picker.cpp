// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/child_picker.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "window/accessible_roles.h"
#include "window/application_setup.h"
#include "record/child_picture.h"
#include "window/window_texts.h"

namespace tavik {
namespace {

QString q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr int kButtonWidth = 220;
constexpr int kButtonHeight = 92;
constexpr int kPictureSize = 64;
// The picker's size: three buttons abreast and a little more than three rows,
// which fits a 1024 × 600 screen with its panel and the window's frame.
constexpr int kWidth = 3 * kButtonWidth + 80;
constexpr int kHeight = 500;

// The first hiragana of each row of initials: あ か さ た な は ま や ら わ,
// with the small and voiced kana between them.
constexpr char16_t kRowStarts[] = {u'\u3041', u'\u304B', u'\u3055', u'\u305F', u'\u306A',
                                   u'\u306F', u'\u307E', u'\u3083', u'\u3089', u'\u308E'};
constexpr char16_t kLastKana = u'\u3094';  // ゔ

}  // namespace

int ChildPicker::initialRow(const QString& name) {
  // NFKC makes half-width katakana full-width.
  const QString text = name.trimmed().normalized(QString::NormalizationForm_KC);
  if (text.isEmpty()) return -1;
  char16_t c = text.front().unicode();
  if (c >= u'\u30A1' && c <= u'\u30F4') c = static_cast<char16_t>(c - 0x60);  // katakana
  if (c < kRowStarts[0] || c > kLastKana) return -1;
  if (c == kLastKana) return 0;  // ゔ is read with う
  int row = 0;
  for (int i = 0; i < static_cast<int>(std::size(kRowStarts)); ++i) {
    if (c >= kRowStarts[i]) row = i;
  }
  return row;
}

ChildPicker::ChildPicker(std::vector<Entry> children, QWidget* parent)
    : QWidget(parent), children_(std::move(children)) {
  setObjectName(QStringLiteral("childPicker"));
  setWindowTitle(q(children_texts::kPickerCaption));
  setWindowIcon(QIcon(QStringLiteral(":/resources/app-icon-32.png")));
  setFont(screenFont(16));
  setAccessibleRole(*this, QAccessible::Window);

  auto* layout = new QVBoxLayout(this);
  titleLabel_ = new QLabel(q(children_texts::kPickerTitle), this);
  titleLabel_->setObjectName(QStringLiteral("titleLabel"));
  titleLabel_->setFont(screenFont(24));
  titleLabel_->setAlignment(Qt::AlignCenter);
  layout->addWidget(titleLabel_);

  if (static_cast<int>(children_.size()) > kMaxWithoutInitials) {
    createInitials();
    layout->addWidget(initialsRow_);
  }

  scrollArea_ = new QScrollArea(this);
  scrollArea_->setObjectName(QStringLiteral("scrollArea"));
  scrollArea_->setWidgetResizable(true);
  scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollArea_->setFocusPolicy(Qt::NoFocus);
  buttonArea_ = new QWidget(scrollArea_);
  buttonArea_->setObjectName(QStringLiteral("buttonArea"));
  buttonGrid_ = new QGridLayout(buttonArea_);
  buttonGrid_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  for (const Entry& child : children_) {
    auto* button = new QPushButton(child.name, buttonArea_);
    button->setObjectName(QStringLiteral("childButton"));
    button->setIcon(QIcon(childPicture(child.picture, kPictureSize)));
    button->setIconSize({kPictureSize, kPictureSize});
    button->setFixedSize(kButtonWidth, kButtonHeight);
    button->setFont(screenFont(22));
    button->setFocusPolicy(Qt::StrongFocus);
    // The name alone, whatever the picture: what a screen reader says.
    button->setAccessibleName(child.name);
    button->installEventFilter(this);
    connect(button, &QPushButton::clicked, this, [this, id = child.id] { emit picked(id); });
    childButtons_.push_back(button);
  }
  scrollArea_->setWidget(buttonArea_);
  layout->addWidget(scrollArea_, 1);
  placeButtons();

  // Smaller screens get a smaller window; what does not fit scrolls.
  QSize size(kWidth, kHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize room = screen->availableGeometry().size() - QSize(16, 48);
    size = size.boundedTo(room);
  }
  resize(size);
}

void ChildPicker::createInitials() {
  initialsRow_ = new QWidget(this);
  initialsRow_->setObjectName(QStringLiteral("initialsRow"));
  initialsRow_->setAccessibleName(q(children_texts::kInitialsName));
  auto* row = new QHBoxLayout(initialsRow_);
  row->setContentsMargins(0, 0, 0, 0);
  initialButtons_ = new QButtonGroup(initialsRow_);
  initialButtons_->setExclusive(true);
  const auto addInitial = [this, row](const QString& text, int id) {
    auto* button = new QPushButton(text, initialsRow_);
    button->setObjectName(QStringLiteral("initialButton"));
    button->setCheckable(true);
    button->setFont(screenFont(20));
    button->setMinimumSize(text.size() > 1 ? 76 : 48, 48);
    button->installEventFilter(this);
    initialButtons_->addButton(button, id + kButtonIdOffset);
    row->addWidget(button);
    const bool any = id == kAll || std::any_of(children_.begin(), children_.end(),
                                               [id](const Entry& c) { return initialRow(c.name) == id; });
    button->setEnabled(any);
  };
  for (std::size_t i = 0; i < children_texts::kInitials.size(); ++i) {
    addInitial(q(children_texts::kInitials[i]), static_cast<int>(i));
  }
  addInitial(q(children_texts::kOtherInitials), -1);
  addInitial(q(children_texts::kAllInitials), kAll);
  initialButtons_->button(kAll + kButtonIdOffset)->setChecked(true);
  connect(initialButtons_, &QButtonGroup::idClicked, this,
          [this](int id) { narrowTo(id - kButtonIdOffset); });
}

void ChildPicker::narrowTo(int row) {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    childButtons_[i]->setVisible(row == kAll || initialRow(children_[i].name) == row);
  }
  if (initialButtons_ != nullptr) {
    if (QAbstractButton* initial = initialButtons_->button(row + kButtonIdOffset)) {
      initial->setChecked(true);
    }
  }
  placeButtons();
  const std::vector<QPushButton*> shown = visibleButtons();
  if (row != kAll && !shown.empty()) shown.front()->setFocus(Qt::OtherFocusReason);
}

std::vector<QPushButton*> ChildPicker::visibleButtons() const {
  std::vector<QPushButton*> shown;
  for (QPushButton* button : childButtons_) {
    if (!button->isHidden()) shown.push_back(button);
  }
  return shown;
}

void ChildPicker::placeButtons() {
  for (QPushButton* button : childButtons_) buttonGrid_->removeWidget(button);
  int index = 0;
  for (QPushButton* button : visibleButtons()) {
    buttonGrid_->addWidget(button, index / kColumns, index % kColumns);
    ++index;
  }
  // Tab goes through the shown names in the adults' order.
  const std::vector<QPushButton*> shown = visibleButtons();
  for (std::size_t i = 0; i + 1 < shown.size(); ++i) QWidget::setTabOrder(shown[i], shown[i + 1]);
}

void ChildPicker::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (focusWidget() != nullptr) return;
  if (initialButtons_ != nullptr) {
    initialButtons_->button(kButtonIdOffset)->isEnabled() ? initialButtons_->button(kButtonIdOffset)->setFocus()
                                            : initialButtons_->button(kAll + kButtonIdOffset)->setFocus();
  } else if (!childButtons_.empty()) {
    childButtons_.front()->setFocus();
  }
}

bool ChildPicker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  auto* button = qobject_cast<QPushButton*>(watched);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (button == nullptr) return QWidget::eventFilter(watched, event);
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    button->click();
    return true;
  }
  // The arrows: along the row of initials, or through the grid of names.
  std::vector<QPushButton*> line;
  int step = 1;
  int columns = 1;
  const bool inInitials = button->objectName() == QLatin1String("initialButton");
  if (inInitials) {
    for (QAbstractButton* b : initialButtons_->buttons()) {
      if (b->isEnabled()) line.push_back(static_cast<QPushButton*>(b));
    }
    columns = static_cast<int>(line.size());
  } else {
    line = visibleButtons();
    columns = kColumns;
  }
  switch (key) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -columns; break;
    case Qt::Key_Down: step = columns; break;
    default: return QWidget::eventFilter(watched, event);
  }
  const auto at = std::find(line.begin(), line.end(), button);
  if (at == line.end()) return true;
  const int next = static_cast<int>(at - line.begin()) + step;
  if (next >= 0 && next < static_cast<int>(line.size())) {
    line[static_cast<std::size_t>(next)]->setFocus(Qt::TabFocusReason);
    scrollArea_->ensureWidgetVisible(line[static_cast<std::size_t>(next)]);
  } else if (key == Qt::Key_Down && inInitials) {
    // Down from the initials goes to the names.
    const std::vector<QPushButton*> shown = visibleButtons();
    if (!shown.empty()) shown.front()->setFocus(Qt::TabFocusReason);
  } else if (key == Qt::Key_Up && !inInitials && initialButtons_ != nullptr) {
    if (QAbstractButton* checked = initialButtons_->checkedButton()) checked->setFocus();
  }
  return true;
}

}  // namespace tavik
