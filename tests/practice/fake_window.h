#pragma once

// A recording stand-in for the main window: it keeps what the learner would
// see (the boxes, the message line, Button2, the picture, the sound, the focus)
// and logs every operation, so that tests can drive the practice without a
// window. Files named in `missing` cannot be opened: the fake reports them
// through the error box and returns, as the real window does.

#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "practice/texts.h"
#include "practice/window_ops.h"

namespace tavik::testing {

enum class Box { None, Whole, Denominator, Numerator };  // none, Edit7, Edit8, Edit9

inline void PrintTo(Box box, std::ostream* os) {
  switch (box) {
    case Box::Whole: *os << "Edit7"; break;
    case Box::Denominator: *os << "Edit8"; break;
    case Box::Numerator: *os << "Edit9"; break;
    case Box::None: *os << "none"; break;
  }
}

class FakeWindow : public WindowOps {
 public:
  // --- what the window shows ---
  std::string edit15;  // problem number
  std::string edit16;  // rate
  std::string edit17;  // problem count
  std::string message;
  MessageColour colour = MessageColour::Teal;
  std::string button2Caption{texts::kShowAnswer};
  std::string button2Hint{texts::kShowAnswerHint};
  std::string picture;  // the picture in Image1
  std::string sound;    // the sound playing ("" when none)
  Box focus = Box::None;
  std::string whole, denominator, numerator;  // Edit7, Edit8, Edit9
  std::optional<Answer> answerPanel;          // Edit12 … Edit14
  std::optional<ProblemView> problem;         // the problem on display
  bool closed = false;

  // --- what the tests set up ---
  RadioOptions options;
  std::set<std::string, std::less<>> missing;  // files that cannot be opened
  std::optional<std::string> askReply;         // nullopt: the input box is cancelled

  // --- records ---
  std::vector<std::string> calls;       // every operation, by name (and argument)
  std::vector<std::string> errorBoxes;  // texts of the error boxes shown
  std::vector<std::string> sounds;      // every sound started
  std::vector<std::string> messages;    // every message set
  int problemsShown = 0;
  int asks = 0;

  void ShowProblem(const ProblemView& view) override {
    calls.push_back("ShowProblem");
    problem = view;
    ++problemsShown;
    edit15 = std::to_string(view.problemNo);
    edit16 = std::to_string(view.ratePercent);
    answerPanel.reset();
    whole.clear();
    denominator.clear();
    numerator.clear();
    button2Caption = texts::kShowAnswer;
    button2Hint = texts::kShowAnswerHint;
    focus = Box::Whole;
  }
  void ShowAnswer(const Answer& answer) override {
    calls.push_back("ShowAnswer");
    answerPanel = answer;
  }
  void ShowRate(int ratePercent) override {
    calls.push_back("ShowRate");
    edit16 = std::to_string(ratePercent);
  }
  void ShowLimit(int problemLimit) override {
    calls.push_back("ShowLimit");
    edit17 = std::to_string(problemLimit);
  }
  void SetMessage(std::string_view text) override {
    calls.push_back("SetMessage " + std::string(text));
    message = text;
    messages.emplace_back(text);
  }
  void SetMessageColour(MessageColour c) override {
    calls.push_back(c == MessageColour::Red ? "SetMessageColour red" : "SetMessageColour teal");
    colour = c;
  }
  void SetButton2(std::string_view caption, std::string_view hint) override {
    calls.push_back("SetButton2 " + std::string(caption));
    button2Caption = caption;
    button2Hint = hint;
  }
  void FocusWholeBox() override {
    calls.push_back("FocusWholeBox");
    focus = Box::Whole;
  }
  void FocusDenominatorBox() override {
    calls.push_back("FocusDenominatorBox");
    focus = Box::Denominator;
  }
  void FocusNumeratorBox() override {
    calls.push_back("FocusNumeratorBox");
    focus = Box::Numerator;
  }
  AnswerTexts ReadAnswerTexts() override {
    calls.push_back("ReadAnswerTexts");
    return {whole, denominator, numerator};
  }
  RadioOptions ReadOptions() override {
    calls.push_back("ReadOptions");
    return options;
  }
  std::string AskText(std::string_view title, std::string_view prompt,
                      std::string_view defaultText) override {
    calls.push_back("AskText " + std::string(title) + " " + std::string(prompt) + " " +
                    std::string(defaultText));
    ++asks;
    return askReply ? *askReply : std::string(defaultText);
  }
  void ShowPicture(std::string_view fileName) override {
    calls.push_back("ShowPicture " + std::string(fileName));
    if (missing.contains(fileName)) {
      ShowError("cannot open " + std::string(fileName));
      return;
    }
    picture = fileName;
  }
  void PlaySound(std::string_view fileName) override {
    calls.push_back("PlaySound " + std::string(fileName));
    sound.clear();  // whatever was open is stopped and closed first
    if (missing.contains(fileName)) {
      ShowError("cannot open " + std::string(fileName));
      return;
    }
    sound = fileName;
    sounds.emplace_back(fileName);
  }
  void ShowError(std::string_view text) override {
    calls.push_back("ShowError");
    errorBoxes.push_back(std::string(text) + ".");
  }
  void CloseWindow() override {
    calls.push_back("CloseWindow");
    closed = true;
  }

  // The text of the box that has the focus.
  std::string* FocusedText() {
    switch (focus) {
      case Box::Whole: return &whole;
      case Box::Denominator: return &denominator;
      case Box::Numerator: return &numerator;
      case Box::None: break;
    }
    return nullptr;
  }
};

}  // namespace tavik::testing
