// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A recording stand-in for the main window: it keeps what the learner would
// see (the boxes, the message line, the answer button, the picture, the sound, the focus)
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

enum class Box { None, Whole, Denominator, Numerator };

inline void PrintTo(Box box, std::ostream* os) {
  switch (box) {
    case Box::Whole: *os << "entryWholeBox"; break;
    case Box::Denominator: *os << "entryDenominatorBox"; break;
    case Box::Numerator: *os << "entryNumeratorBox"; break;
    case Box::None: *os << "none"; break;
  }
}

class FakeWindow : public WindowOps {
 public:
  // --- what the window shows ---
  std::string problemNumber;  // problem number
  std::string rate;  // rate
  std::string problemCount;  // problem count
  std::string message;
  MessageColour colour = MessageColour::Teal;
  std::string answerButtonCaption{texts::kShowAnswer};
  std::string answerButtonHint{texts::kShowAnswerHint};
  std::string picture;  // the picture in the picture box
  std::string sound;    // the sound playing ("" when none)
  Box focus = Box::None;
  std::string whole, denominator, numerator;  // the entry boxes
  std::optional<Answer> answerPanel;          // the revealed answer
  std::optional<ProblemView> problem;         // the problem on display
  std::optional<Explanation> explanation;     // the explanation beside the window
  bool closed = false;

  // --- what the tests set up ---
  SelectedOptions options;
  std::set<std::string, std::less<>> missing;  // files that cannot be opened
  std::optional<std::string> askReply;         // nullopt: the input box is cancelled

  // --- records ---
  std::vector<std::string> calls;       // every operation, by name (and argument)
  std::vector<std::string> errorBoxes;  // texts of the error boxes shown
  std::vector<std::string> sounds;      // every sound started
  std::vector<std::string> messages;    // every message set
  std::vector<Explanation> explanations;  // every explanation shown
  int problemsShown = 0;
  int asks = 0;

  void showProblem(const ProblemView& view) override {
    calls.push_back("showProblem");
    problem = view;
    ++problemsShown;
    problemNumber = std::to_string(view.problemNo);
    rate = std::to_string(view.ratePercent);
    answerPanel.reset();
    whole.clear();
    denominator.clear();
    numerator.clear();
    answerButtonCaption = texts::kShowAnswer;
    answerButtonHint = texts::kShowAnswerHint;
    focus = Box::Whole;
  }
  void showAnswer(const Answer& answer) override {
    calls.push_back("showAnswer");
    answerPanel = answer;
  }
  void showRate(int ratePercent) override {
    calls.push_back("showRate");
    rate = std::to_string(ratePercent);
  }
  void showProblemLimit(int problemLimit) override {
    calls.push_back("showProblemLimit");
    problemCount = std::to_string(problemLimit);
  }
  void setMessage(std::string_view text) override {
    calls.push_back("setMessage " + std::string(text));
    message = text;
    messages.emplace_back(text);
  }
  void setMessageColour(MessageColour c) override {
    calls.push_back(c == MessageColour::Red ? "setMessageColour red" : "setMessageColour teal");
    colour = c;
  }
  void setAnswerButton(std::string_view caption, std::string_view hint) override {
    calls.push_back("setAnswerButton " + std::string(caption));
    answerButtonCaption = caption;
    answerButtonHint = hint;
  }
  void focusEntryBox(EntryBox box) override {
    switch (box) {
      case EntryBox::Whole:
        calls.push_back("focusEntryBox whole");
        focus = Box::Whole;
        break;
      case EntryBox::Denominator:
        calls.push_back("focusEntryBox denominator");
        focus = Box::Denominator;
        break;
      case EntryBox::Numerator:
        calls.push_back("focusEntryBox numerator");
        focus = Box::Numerator;
        break;
    }
  }
  EntryTexts readEntryTexts() override {
    calls.push_back("readEntryTexts");
    return {whole, denominator, numerator};
  }
  SelectedOptions readOptions() override {
    calls.push_back("readOptions");
    return options;
  }
  void showOptions(const SelectedOptions& shown) override {
    calls.push_back("showOptions " + std::to_string(shown.kind) + " " +
                    std::to_string(shown.withWhole) + " " + std::to_string(shown.level));
    options = shown;
  }
  std::string askText(std::string_view title, std::string_view prompt,
                      std::string_view defaultText) override {
    calls.push_back("askText " + std::string(title) + " " + std::string(prompt) + " " +
                    std::string(defaultText));
    ++asks;
    return askReply ? *askReply : std::string(defaultText);
  }
  void showPicture(std::string_view fileName) override {
    calls.push_back("showPicture " + std::string(fileName));
    if (missing.contains(fileName)) {
      showError("cannot open " + std::string(fileName));
      return;
    }
    picture = fileName;
  }
  void playSound(std::string_view fileName) override {
    calls.push_back("playSound " + std::string(fileName));
    sound.clear();  // whatever was open is stopped and closed first
    if (missing.contains(fileName)) {
      showError("cannot open " + std::string(fileName));
      return;
    }
    sound = fileName;
    sounds.emplace_back(fileName);
  }
  void showError(std::string_view text) override {
    calls.push_back("showError");
    errorBoxes.push_back(std::string(text) + ".");
  }
  void closeWindow() override {
    calls.push_back("closeWindow");
    closed = true;
  }
  void showExplanation(const Explanation& shown) override {
    calls.push_back("showExplanation");
    explanation = shown;
    explanations.push_back(shown);
  }
  void clearExplanation() override {
    calls.push_back("clearExplanation");
    explanation.reset();
  }

  // The text of the box that has the focus.
  std::string* focusedText() {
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
