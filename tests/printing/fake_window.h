#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fractions/random.h"
#include "practice/window_ops.h"

namespace tavik::testing {

// A window that records what the practice does to it. The log shares its
// entries with the fakes of the print dialogs so that the order shows.
class FakeWindow : public WindowOps {
 public:
  explicit FakeWindow(std::vector<std::string>& log) : log_(log) {}

  void ShowProblem(const ProblemView& view) override {
    shown.push_back(view);
    log_.push_back("ShowProblem " + std::to_string(view.problemNo));
  }
  void ShowAnswer(const Answer&) override { log_.push_back("ShowAnswer"); }
  void ShowRate(int) override {}
  void ShowLimit(int) override {}
  void SetMessage(std::string_view text) override {
    message = text;
    log_.push_back("SetMessage " + message);
  }
  void SetMessageColour(MessageColour c) override {
    colour = c;
    log_.push_back(c == MessageColour::Teal ? "Colour teal" : "Colour red");
  }
  void SetButton2(std::string_view, std::string_view) override {}
  void FocusWholeBox() override {}
  void FocusDenominatorBox() override {}
  void FocusNumeratorBox() override {}
  AnswerTexts ReadAnswerTexts() override { return {}; }
  RadioOptions ReadOptions() override { return options; }
  std::string AskText(std::string_view, std::string_view, std::string_view d) override {
    return std::string(d);
  }
  void ShowPicture(std::string_view) override {}
  void PlaySound(std::string_view) override {}
  void ShowError(std::string_view text) override {
    errors.emplace_back(text);
    log_.push_back("ShowError " + std::string(text));
  }
  void CloseWindow() override {}

  RadioOptions options;
  std::vector<ProblemView> shown;
  std::vector<std::string> errors;
  std::string message;
  MessageColour colour = MessageColour::Teal;

 private:
  std::vector<std::string>& log_;
};

// A clock that moves on by one millisecond at each reading.
class SteppingClock : public Clock {
 public:
  explicit SteppingClock(std::int64_t start) : next_(start) {}
  std::int64_t MillisecondsSinceMidnightUtc() const override {
    ++readings;
    return next_++;
  }
  std::int64_t Peek() const { return next_; }
  mutable int readings = 0;

 private:
  mutable std::int64_t next_;
};

}  // namespace tavik::testing
