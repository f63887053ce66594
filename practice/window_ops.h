#pragma once

#include <array>
#include <string>
#include <string_view>

#include "fractions/generator.h"
#include "fractions/records.h"

namespace tavik {

enum class MessageColour {
  Teal,  // normal use
  Red,   // after a practice run has ended
};

// The selected item indexes of the three radio groups.
struct RadioOptions {
  int Kind = 0;       // problem kind
  int WithWhole = 0;  // 0 without, 1 with whole-number parts
  int Level = 0;      // 0 easy, 1 hard
};

// Everything the problem display needs of the current problem.
struct ProblemView {
  Problem problem;
  std::string_view operatorSign;
  ProblemKind kind = ProblemKind::SameDenAdd;
  int problemNo = 0;
  int ratePercent = 0;
};

// The texts of the three answer boxes.
struct AnswerTexts {
  std::string whole;        // Edit7
  std::string denominator;  // Edit8, below the bar
  std::string numerator;    // Edit9, above the bar
};

// What the practice needs of the window. The main window implements it; tests
// use a recording fake. Texts are UTF-8. Every call runs to completion on the
// user-interface thread.
class WindowOps {
 public:
  virtual ~WindowOps() = default;

  // The problem, its number and the rate into their boxes; answer panel and
  // entry boxes emptied; Button2 back to "答を見る" with its hint; focus to
  // the whole-part box.
  virtual void ShowProblem(const ProblemView& view) = 0;
  // The expected answer into the answer panel.
  virtual void ShowAnswer(const Answer& answer) = 0;
  virtual void ShowRate(int ratePercent) = 0;
  virtual void ShowLimit(int problemLimit) = 0;
  virtual void SetMessage(std::string_view text) = 0;
  virtual void SetMessageColour(MessageColour colour) = 0;
  virtual void SetButton2(std::string_view caption, std::string_view hint) = 0;

  virtual void FocusWholeBox() = 0;        // Edit7
  virtual void FocusDenominatorBox() = 0;  // Edit8
  virtual void FocusNumeratorBox() = 0;    // Edit9
  virtual AnswerTexts ReadAnswerTexts() = 0;

  virtual RadioOptions ReadOptions() = 0;
  // A modal input box; returns the text entered, or defaultText when cancelled.
  virtual std::string AskText(std::string_view title, std::string_view prompt,
                              std::string_view defaultText) = 0;

  // Loads the picture file of that bare name into the picture box. A file that
  // cannot be opened is reported with the error box; the caller goes on.
  virtual void ShowPicture(std::string_view fileName) = 0;
  // Stops whatever sound is playing and starts the wave file of that bare name
  // without waiting for it. A file that cannot be opened is reported with the
  // error box; the caller goes on.
  virtual void PlaySound(std::string_view fileName) = 0;
  // The platform's error box: the text with a full stop added, the
  // application title, a stop icon and an "OK" button.
  virtual void ShowError(std::string_view text) = 0;

  virtual void CloseWindow() = 0;
};

}  // namespace tavik
