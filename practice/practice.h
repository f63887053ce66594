#pragma once

#include "fractions/generator.h"
#include "fractions/judge.h"
#include "fractions/random.h"
#include "practice/window_ops.h"

namespace tavik {

// The keys the answer boxes act on; the window maps its key codes to these.
enum class Key { Enter, Shift, Other };

// The practice state; one instance lives as long as the window.
struct PracticeState {
  ProblemKind Kind = ProblemKind::SameDenAdd;
  int WithWhole = 0;
  int Level = 0;
  int ProblemNo = 0;
  int CorrectCount = 0;
  int RatePercent = 0;
  int ProblemLimit = 100;
  bool LimitChosen = false;
  bool FirstTry = false;
  bool AnswerShown = false;
  bool PracticeStarted = false;
  bool MascotShown = true;
  bool NumeratorKeyReleased = false;
  bool Printing = false;
};

// A practice run: the state, the flow of problems and judgements, and the key
// rules of the three answer boxes. Acts on the window only through WindowOps.
class Practice {
 public:
  Practice(WindowOps& window, Random& random, const Clock& clock);

  // Start-up: the initial practice values, with Level read from the radio
  // groups. The window calls this while it is being created.
  void Initialise();

  void StartPractice();   // Button1
  void NextProblem();
  void OnJudged(Outcome outcome);
  void Button2Click();    // reveal the answer / next problem
  void CheckBox1Click();  // choose the problem count / back to 100
  void Quit();            // Button3

  // Answer entry: key presses in Edit7 (whole), Edit8 (denominator) and
  // Edit9 (numerator), and key releases in Edit9.
  void Edit7KeyDown(Key key);
  void Edit8KeyDown(Key key);
  void Edit9KeyDown(Key key);
  void Edit9KeyUp(Key key);

  // Kind, WithWhole and Level from the three radio groups.
  void LoadOptions();

  PracticeState& state() { return state_; }
  const PracticeState& state() const { return state_; }
  FractionRecords& records() { return records_; }
  const FractionRecords& records() const { return records_; }
  Random& random() { return random_; }
  const Clock& clock() const { return clock_; }
  WindowOps& window() { return window_; }

 private:
  void EndPracticeRun();
  void MascotReset();
  void UpdateRate();

  WindowOps& window_;
  Random& random_;
  const Clock& clock_;
  PracticeState state_;
  FractionRecords records_;
};

// One answer-box text as a signed 32-bit integer: leading spaces skipped, then
// an optional sign and decimal digits, or (without a sign) one of "$", "x",
// "X", "0x", "0X" and hexadecimal digits read as 32 bits. Anything else, or a
// value that does not fit, reads 0.
std::int32_t ReadInteger(std::string_view text);

// The three answer boxes as an Entry.
Entry ReadEntry(const AnswerTexts& texts);

}  // namespace tavik
