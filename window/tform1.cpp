#include "window/tform1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <array>
#include <span>

#include "practice/texts.h"
#include "printing/qt_worksheet_printer.h"
#include "window/application_setup.h"
#include "window/dialogs.h"
#include "window/help_window.h"
#include "window/media_player.h"
#include "window/window_texts.h"

namespace tavik {
namespace {

// The colours of the texts, as RGB.
const QColor kTeal{0x00, 0x80, 0x80};  // the message line in normal use
const QColor kRed{0xFF, 0x00, 0x00};   // the message line after a practice run
const QColor kNavy{0x00, 0x00, 0x80};  // the learner's answer
const QColor kBlack{0x00, 0x00, 0x00};

constexpr int kGlyphSize = 33;
constexpr int kSoundLoadDelayMs = 300;

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "ファイル %s は開けません" for that file.
QString CannotOpen(const QString& fileName) {
  return Q(window_texts::kCannotOpenFile).replace(QStringLiteral("%s"), fileName);
}

template <class W>
W* Place(W* widget, const char* name, int left, int top, int width, int height) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(left, top, width, height);
  return widget;
}

void SetColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget.palette();
  palette.setColor(role, colour);
  widget.setPalette(palette);
}

// A box the learner reads but does not type into; tabbing passes it by.
QLineEdit* ReadOnlyBox(QWidget* parent, const char* name, int left, int top, int width,
                       int height, const QFont& font) {
  auto* box = Place(new QLineEdit(parent), name, left, top, width, height);
  box->setReadOnly(true);
  box->setFocusPolicy(Qt::ClickFocus);
  box->setFont(font);
  SetColour(*box, QPalette::Text, kBlack);
  return box;
}

// One of the three boxes the learner types the answer into.
QLineEdit* EntryBox(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* box = Place(new QLineEdit(parent), name, left, top, width, height);
  box->setFont(FixedFont(27));
  SetColour(*box, QPalette::Text, kNavy);
  return box;
}

QLabel* Label(QWidget* parent, const char* name, int left, int top, int width, int height,
              std::string_view text, const QFont& font) {
  auto* label = Place(new QLabel(Q(text), parent), name, left, top, width, height);
  label->setFont(font);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  SetColour(*label, QPalette::WindowText, kBlack);
  return label;
}

QFrame* Panel(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* panel = Place(new QFrame(parent), name, left, top, width, height);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  return panel;
}

// A black line one pixel high: a fraction bar.
QFrame* Line(QWidget* parent, const char* name, int left, int top, int width) {
  auto* line = Place(new QFrame(parent), name, left, top, width, 1);
  line->setAutoFillBackground(true);
  SetColour(*line, QPalette::Window, kBlack);
  return line;
}

// A radio group: a framed caption over its items, laid out in columns and
// filled column by column; the first item is selected.
QGroupBox* RadioGroup(QWidget* parent, const char* name, int left, int top, int width,
                      int height, std::string_view caption,
                      std::span<const std::string_view> items, int columns,
                      QButtonGroup*& buttons) {
  auto* group = Place(new QGroupBox(Q(caption), parent), name, left, top, width, height);
  buttons = new QButtonGroup(group);
  const int count = static_cast<int>(items.size());
  const int rows = (count + columns - 1) / columns;
  const int firstTop = group->fontMetrics().height() + 2;
  const int rowHeight = (height - firstTop - 4) / rows;
  const int columnWidth = (width - 12) / columns;
  for (int i = 0; i < count; ++i) {
    auto* item = new QRadioButton(Q(items[static_cast<std::size_t>(i)]), group);
    item->setGeometry(8 + (i / rows) * columnWidth, firstTop + (i % rows) * rowHeight,
                      columnWidth - 2, rowHeight);
    buttons->addButton(item, i);
  }
  buttons->button(0)->setChecked(true);
  return group;
}

// A push button that a click works but Tab passes by.
QPushButton* Button(QWidget* parent, const char* name, int left, int top, int width, int height,
                    std::string_view caption) {
  auto* button = Place(new QPushButton(Q(caption), parent), name, left, top, width, height);
  button->setFocusPolicy(Qt::ClickFocus);
  return button;
}

Key KeyOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:  // on the keypad
      return Key::Enter;
    case Qt::Key_Shift:
      return Key::Shift;
    default:
      return Key::Other;
  }
}

}  // namespace

TForm1::TForm1(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), practice_(*this, random_, clock_) {
  setObjectName(QStringLiteral("Form1"));
  InstallScreenFontSubstitutes();
  ApplyHintSettings();

  setWindowTitle(Q(window_texts::kCaption));
  setWindowIcon(QIcon(QStringLiteral(":/resources/app-icon-32.png")));
  // Without a window manager the frame adds nothing, and then 568 × 552 is
  // the outer size as well.
  move(11, 6);
  resize(568, 552);
  setFont(ScreenFont(12));
  setAutoFillBackground(true);
  SetColour(*this, QPalette::Window, palette().color(QPalette::Button));

  CreateControls();
  SetTabOrder();
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
  namespace wt = window_texts;
  RadioGroup1 = RadioGroup(this, "RadioGroup1", 8, 8, 321, 73, wt::kRadioGroup1Caption, kRadioItems,
                           3, kindItems_);
  RadioGroup1->setFont(ScreenFont(13));
  const std::array<std::string_view, 2> wholeItems = {wt::kWithoutWhole, wt::kWithWhole};
  RadioGroup2 = RadioGroup(this, "RadioGroup2", 336, 16, 113, 65, wt::kRadioGroup2Caption,
                           wholeItems, 1, wholeItems_);
  const std::array<std::string_view, 2> levelItems = {wt::kEasy, wt::kHard};
  RadioGroup3 = RadioGroup(this, "RadioGroup3", 456, 16, 89, 65, wt::kRadioGroup3Caption,
                           levelItems, 1, levelItems_);

  CreateProblemArea();

  // The row of counts: problem count, "問中", problem number, "問目", "正答率", rate, "％".
  Edit17 = ReadOnlyBox(this, "Edit17", 128, 352, 73, 27, FixedFont(19));
  Label9 = Label(this, "Label9", 200, 352, 44, 21, wt::kOutOf, FixedFont(21));
  Edit15 = ReadOnlyBox(this, "Edit15", 264, 352, 57, 27, FixedFont(19));
  Label3 = Label(this, "Label3", 320, 352, 44, 21, wt::kProblemNoSuffix, FixedFont(21));
  Label4 = Label(this, "Label4", 376, 352, 66, 21, wt::kRateLabel, FixedFont(21));
  Edit16 = ReadOnlyBox(this, "Edit16", 448, 352, 57, 27, FixedFont(19));
  Label5 = Label(this, "Label5", 504, 360, 22, 21, wt::kPercent, FixedFont(21));

  // The feedback picture, drawn from its top-left corner and cut off at
  // 80 × 80, over the panel's caption.
  auto* panel3 = Place(new QLabel(Q(wt::kPanel3Caption), this), "Panel3", 16, 344, 97, 97);
  panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel3->setLineWidth(1);
  panel3->setAlignment(Qt::AlignCenter);
  Panel3 = panel3;
  Image1 = Place(new QLabel(Panel3), "Image1", 8, 8, 80, 80);
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Edit11 = ReadOnlyBox(this, "Edit11", 128, 392, 361, 32, FixedFont(24));
  SetColour(*Edit11, QPalette::Text, kTeal);

  Panel4 = Panel(this, "Panel4", 496, 392, 49, 49);
  SpeedButton1 = Place(new QToolButton(Panel4), "SpeedButton1", 8, 8, 33, 33);
  SpeedButton1->setIcon(QIcon(QStringLiteral(":/resources/help-glyph.png")));
  SpeedButton1->setIconSize({kGlyphSize, kGlyphSize});
  SpeedButton1->setAutoRaise(false);
  SpeedButton1->setFocusPolicy(Qt::NoFocus);

  Button1 = Button(this, "Button1", 128, 432, 129, 33, wt::kStartButton);
  Button2 = Button(this, "Button2", 280, 432, 97, 33, texts::kShowAnswer);
  Button3 = Button(this, "Button3", 400, 432, 81, 33, wt::kQuitButton);

  BitBtn1 = Place(new QPushButton(this), "BitBtn1", 496, 456, 49, 41);
  BitBtn1->setIcon(QIcon(QStringLiteral(":/resources/print-glyph.png")));
  BitBtn1->setIconSize({kGlyphSize, kGlyphSize});

  MediaPlayer1 = Place(new MediaPlayer(this), "MediaPlayer1", 264, 472, 253, 20);

  CheckBox1 = Place(new QCheckBox(Q(wt::kChooseLimit), this), "CheckBox1", 136, 480, 113, 17);
  CheckBox1->setFocusPolicy(Qt::ClickFocus);

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(CheckBox1, &QCheckBox::clicked, this, &TForm1::CheckBox1Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
}

void TForm1::CreateProblemArea() {
  namespace wt = window_texts;
  Panel1 = Panel(this, "Panel1", 40, 88, 481, 249);

  // Each number as it is written: the whole part at middle height, the
  // numerator above its bar and the denominator below.
  Edit1 = ReadOnlyBox(Panel1, "Edit1", 24, 48, 57, 35, FixedFont(27));
  Edit3 = ReadOnlyBox(Panel1, "Edit3", 96, 16, 57, 35, FixedFont(27));
  Shape1 = Line(Panel1, "Shape1", 88, 64, 73);
  Edit2 = ReadOnlyBox(Panel1, "Edit2", 96, 72, 57, 35, FixedFont(27));
  Edit10 = ReadOnlyBox(Panel1, "Edit10", 184, 48, 41, 41, FixedFont(32));
  Edit4 = ReadOnlyBox(Panel1, "Edit4", 240, 48, 57, 35, FixedFont(27));
  Edit6 = ReadOnlyBox(Panel1, "Edit6", 312, 16, 57, 35, FixedFont(27));
  Shape2 = Line(Panel1, "Shape2", 304, 64, 73);
  Edit5 = ReadOnlyBox(Panel1, "Edit5", 312, 72, 57, 35, FixedFont(27));

  Label1 = Label(Panel1, "Label1", 40, 176, 28, 27, wt::kEquals, FixedFont(27));
  Edit7 = EntryBox(Panel1, "Edit7", 88, 176, 65, 35);
  Edit9 = EntryBox(Panel1, "Edit9", 168, 152, 89, 35);
  Shape3 = Line(Panel1, "Shape3", 160, 192, 105);
  Edit8 = EntryBox(Panel1, "Edit8", 168, 200, 89, 35);
  Label8 = Label(Panel1, "Label8", 8, 216, 118, 12, wt::kEnterMovesOn, ScreenFont(12));
  Label6 = Label(Panel1, "Label6", 8, 232, 63, 12, wt::kShiftMovesBack, ScreenFont(12));
  for (QLineEdit* box : {Edit7, Edit8, Edit9}) box->installEventFilter(this);

  Panel2 = Panel(Panel1, "Panel2", 296, 128, 169, 113);
  Label2 = Label(Panel2, "Label2", 8, 8, 32, 16, wt::kExpectedAnswer, FixedFont(16));
  Edit12 = ReadOnlyBox(Panel2, "Edit12", 8, 48, 57, 29, FixedFont(21));
  Edit14 = ReadOnlyBox(Panel2, "Edit14", 80, 24, 65, 29, FixedFont(21));
  Shape4 = Line(Panel2, "Shape4", 72, 64, 81);
  Edit13 = ReadOnlyBox(Panel2, "Edit13", 80, 72, 65, 29, FixedFont(21));
}

void TForm1::SetTabOrder() {
  // Tab visits the radio groups, the answer boxes (whole part, denominator,
  // numerator) and the print button; read-only boxes, the push buttons and
  // the check box are passed by.
  QList<QWidget*> chain;
  const auto items = [&chain](const QButtonGroup* group) {
    for (QAbstractButton* item : group->buttons()) chain.append(item);
  };
  items(kindItems_);
  chain << Button1 << Edit7 << Edit8 << Edit9 << Edit1 << Edit2 << Edit3 << Edit4 << Edit5 << Edit6
        << Edit10 << Edit12 << Edit13 << Edit14 << Edit11 << Button2 << Button3;
  items(wholeItems_);
  chain << Edit15 << Edit16;
  items(levelItems_);
  chain << Edit17 << CheckBox1 << BitBtn1;
  for (qsizetype i = 0; i + 1 < chain.size(); ++i) setTabOrder(chain[i], chain[i + 1]);
}

void TForm1::FormCreate() {
  namespace wt = window_texts;
  // An empty picture first: it stays when the mascot cannot be loaded.
  QPixmap empty(81, 81);
  empty.fill(Qt::white);
  Image1->setPixmap(empty);
  // A missing mascot is reported, and the set-up still goes on: otherwise
  // the boxes would keep no sensible texts and the problem count would be 0.
  practice_.Initialise();

  SetMessage(texts::kChooseAndStart);
  for (QLineEdit* box : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10,
                         Edit12, Edit13, Edit14, Edit15, Edit16}) {
    box->clear();
  }
  ShowLimit(practice_.state().ProblemLimit);

  const std::array<std::pair<QWidget*, std::string_view>, 13> hints = {{
      {Edit11, wt::kHintEdit11},
      {Edit15, wt::kHintEdit15},
      {Edit16, wt::kHintEdit16},
      {Edit17, wt::kHintEdit17},
      {Button1, wt::kHintButton1},
      {Button2, wt::kHintButton2},
      {Button3, wt::kHintButton3},
      {RadioGroup1, wt::kHintRadioGroup1},
      {RadioGroup2, wt::kHintRadioGroup2},
      {RadioGroup3, wt::kHintRadioGroup3},
      {SpeedButton1, wt::kHintSpeedButton1},
      {CheckBox1, wt::kHintCheckBox1},
      {BitBtn1, wt::kHintBitBtn1},
  }};
  for (const auto& [control, hint] : hints) control->setToolTip(Q(hint));
}

// Window operations ----------------------------------------------------------

void TForm1::ShowProblem(const ProblemView& view) {
  const Problem& p = view.problem;
  const bool reduce = view.kind == ProblemKind::Reduce;
  Edit10->setText(Q(view.operatorSign));
  SetBackground(*Edit10, reduce ? kSilver : kWhite);
  for (QLineEdit* box : {Edit12, Edit13, Edit14}) SetBackground(*box, kSilver);
  Edit15->setText(QString::number(view.problemNo));
  Edit16->setText(QString::number(view.ratePercent));
  ShowMixedNumber({Edit1, Edit2, Edit3}, p.Whole1, p.Den1, p.Num1, true);
  // A Reduce problem has no second operand: its boxes stay empty and grey.
  ShowMixedNumber({Edit4, Edit5, Edit6}, p.Whole2, p.Den2, p.Num2, !reduce);
  for (QLineEdit* box : {Edit12, Edit13, Edit14, Edit7, Edit8, Edit9}) box->clear();
  SetButton2(texts::kShowAnswer, texts::kShowAnswerHint);
  FocusWholeBox();
}

void TForm1::ShowAnswer(const Answer& answer) {
  ShowMixedNumber({Edit12, Edit13, Edit14}, answer.Whole, answer.Den, answer.Num, true);
}

void TForm1::ShowRate(int ratePercent) { Edit16->setText(QString::number(ratePercent)); }

void TForm1::ShowLimit(int problemLimit) { Edit17->setText(QString::number(problemLimit)); }

void TForm1::SetMessage(std::string_view text) { Edit11->setText(Q(text)); }

void TForm1::SetMessageColour(MessageColour colour) {
  SetColour(*Edit11, QPalette::Text, colour == MessageColour::Red ? kRed : kTeal);
}

void TForm1::SetButton2(std::string_view caption, std::string_view hint) {
  Button2->setText(Q(caption));
  Button2->setToolTip(Q(hint));
}

// A box the program moves the focus into has its whole text selected, so
// that typing replaces it. Selected here and not only on focus-in: when a box
// or dialog has just closed, the focus arrives as the window's reactivation,
// which must not select (clicking back into the window keeps the caret).
void TForm1::FocusWholeBox() { FocusBox(*Edit7); }
void TForm1::FocusDenominatorBox() { FocusBox(*Edit8); }
void TForm1::FocusNumeratorBox() { FocusBox(*Edit9); }

void TForm1::FocusBox(QLineEdit& box) {
  box.setFocus();
  box.selectAll();
}

AnswerTexts TForm1::ReadAnswerTexts() {
  return {Edit7->text().toStdString(), Edit8->text().toStdString(), Edit9->text().toStdString()};
}

RadioOptions TForm1::ReadOptions() {
  return {kindItems_->checkedId(), wholeItems_->checkedId(), levelItems_->checkedId()};
}

std::string TForm1::AskText(std::string_view title, std::string_view prompt,
                            std::string_view defaultText) {
  const std::optional<QString> text = dialogs_.InputBox(this, Q(title), Q(prompt), Q(defaultText));
  return text ? text->toStdString() : std::string(defaultText);
}

void TForm1::ShowPicture(std::string_view fileName) {
  const QString name = Q(fileName);
  QImage picture;
  if (!picture.load(name)) {
    ShowError(CannotOpen(name).toStdString());
    return;
  }
  Image1->setPixmap(QPixmap::fromImage(picture));
}

void TForm1::PlaySound(std::string_view fileName) {
  const QString name = Q(fileName);
  if (!MediaPlayer1->Play(name)) ShowError(CannotOpen(name).toStdString());
}

void TForm1::ShowError(std::string_view text) {
  QString message = Q(text);
  if (!message.endsWith(QLatin1Char('.'))) message += QLatin1Char('.');
  dialogs_.ErrorBox(this, message);
}

void TForm1::CloseWindow() { close(); }

// Events ---------------------------------------------------------------------

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto& keyEvent = *static_cast<QKeyEvent*>(event);
      if (watched == Edit9) numeratorRepeats_.press(keyEvent);
      const Key key = KeyOf(keyEvent);
      if (watched == Edit7) {
        practice_.Edit7KeyDown(key);
      } else if (watched == Edit8) {
        practice_.Edit8KeyDown(key);
      } else if (watched == Edit9) {
        practice_.Edit9KeyDown(key);
      } else {
        break;
      }
      // Enter has done its work; the box has nothing more to do with it.
      return key == Key::Enter;
    }
    case QEvent::KeyRelease: {
      const auto& keyEvent = *static_cast<QKeyEvent*>(event);
      // Only a real release lets the next Enter be judged, not a held key's
      // repeat (see KeyRepeatGuard).
      if (watched == Edit9 && numeratorRepeats_.release(keyEvent)) {
        practice_.Edit9KeyUp(KeyOf(keyEvent));
      }
      break;
    }
    case QEvent::FocusIn: {
      // Moved in by the program or by Tab, the box selects its text so that
      // typing replaces it; a click places the caret instead.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      auto* box = qobject_cast<QLineEdit*>(watched);
      if (box != nullptr && reason != Qt::MouseFocusReason &&
          reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        box->selectAll();
      }
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  // The audio libraries load once the window is up and painted, well before
  // the learner can have typed an answer.
  QTimer::singleShot(kSoundLoadDelayMs, MediaPlayer1, &MediaPlayer::Prepare);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The help window goes with the main window, and the program ends.
  if (help_ != nullptr) help_->close();
  QWidget::closeEvent(event);
}

void TForm1::Button1Click() { practice_.StartPractice(); }
void TForm1::Button2Click() { practice_.Button2Click(); }
void TForm1::Button3Click() { practice_.Quit(); }
void TForm1::CheckBox1Click() { practice_.CheckBox1Click(); }

void TForm1::SpeedButton1Click() {
  const QString name = Q(window_texts::kHelpFile);
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowError(CannotOpen(name).toStdString());
    return;
  }
  if (help_ == nullptr) help_ = new HelpWindow(this);
  help_->ShowPage(QString::fromUtf8(file.readAll()), Q(window_texts::kApplicationTitle));
}

void TForm1::BitBtn1Click() {
  // The printer is set up at the first click, not at start-up.
  if (printer_ == nullptr) printer_ = std::make_unique<QtWorksheetPrinter>(practice_, this);
  printer_->BitBtn1Click();
}

}  // namespace tavik
