#pragma once

#include <QWidget>
#include <memory>

#include "fractions/random.h"
#include "practice/practice.h"
#include "practice/window_ops.h"
#include "window/key_repeat.h"
#include "window/problem_display.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavik {

class Dialogs;
class HelpWindow;
class MediaPlayer;
class QtWorksheetPrinter;

// The main window: every control of the program, named after its kind with a
// running number, and the window operations the practice acts through. Its
// slots and key filter only forward to the practice.
class TForm1 final : public QWidget, public WindowOps {
  Q_OBJECT
 public:
  // Builds the window and sets it up for the first practice run (FormCreate).
  // Modal boxes go through dialogs, which must outlive the window.
  explicit TForm1(Dialogs& dialogs, QWidget* parent = nullptr);
  ~TForm1() override;

  Practice& practice() { return practice_; }

  // WindowOps
  void ShowProblem(const ProblemView& view) override;
  void ShowAnswer(const Answer& answer) override;
  void ShowRate(int ratePercent) override;
  void ShowLimit(int problemLimit) override;
  void SetMessage(std::string_view text) override;
  void SetMessageColour(MessageColour colour) override;
  void SetButton2(std::string_view caption, std::string_view hint) override;
  void FocusWholeBox() override;
  void FocusDenominatorBox() override;
  void FocusNumeratorBox() override;
  AnswerTexts ReadAnswerTexts() override;
  RadioOptions ReadOptions() override;
  std::string AskText(std::string_view title, std::string_view prompt,
                      std::string_view defaultText) override;
  void ShowPicture(std::string_view fileName) override;
  void PlaySound(std::string_view fileName) override;
  void ShowError(std::string_view text) override;
  void CloseWindow() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void CheckBox1Click();
  void SpeedButton1Click();
  void BitBtn1Click();

 private:
  void CreateControls();
  void CreateProblemArea();
  void SetTabOrder();
  void FormCreate();
  void FocusBox(QLineEdit& box);

  Dialogs& dialogs_;
  Random random_;
  SystemClock clock_;
  Practice practice_;
  KeyRepeatGuard numeratorRepeats_{practice_.state().NumeratorKeyReleased};

  QGroupBox* RadioGroup1 = nullptr;
  QGroupBox* RadioGroup2 = nullptr;
  QGroupBox* RadioGroup3 = nullptr;
  QButtonGroup* kindItems_ = nullptr;
  QButtonGroup* wholeItems_ = nullptr;
  QButtonGroup* levelItems_ = nullptr;

  QFrame* Panel1 = nullptr;  // the problem and answer area
  QFrame* Panel2 = nullptr;  // the revealed answer
  QFrame* Panel3 = nullptr;  // the feedback picture
  QFrame* Panel4 = nullptr;  // the help button
  QFrame* Shape1 = nullptr;
  QFrame* Shape2 = nullptr;
  QFrame* Shape3 = nullptr;
  QFrame* Shape4 = nullptr;

  QLineEdit* Edit1 = nullptr;  // first operand
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLineEdit* Edit4 = nullptr;  // second operand
  QLineEdit* Edit5 = nullptr;
  QLineEdit* Edit6 = nullptr;
  QLineEdit* Edit7 = nullptr;  // the learner's answer: whole part
  QLineEdit* Edit8 = nullptr;  // denominator
  QLineEdit* Edit9 = nullptr;  // numerator
  QLineEdit* Edit10 = nullptr;  // operator sign
  QLineEdit* Edit11 = nullptr;  // message line
  QLineEdit* Edit12 = nullptr;  // expected answer
  QLineEdit* Edit13 = nullptr;
  QLineEdit* Edit14 = nullptr;
  QLineEdit* Edit15 = nullptr;  // problem number
  QLineEdit* Edit16 = nullptr;  // rate
  QLineEdit* Edit17 = nullptr;  // problem count

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Image1 = nullptr;

  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  MediaPlayer* MediaPlayer1 = nullptr;

  bool shownOnce_ = false;
  HelpWindow* help_ = nullptr;                    // opened at the first help click
  std::unique_ptr<QtWorksheetPrinter> printer_;  // made at the first print click
};

}  // namespace tavik
