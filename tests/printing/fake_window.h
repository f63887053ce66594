// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fractions/random.h"
#include "practice/window_ops.h"
#include "printing/worksheet_printer.h"

namespace tavik::testing {

// A window that records what the practice and the print run do to it. The log shares its
// entries with the fakes of the print dialogs so that the order shows.
class FakeWindow : public WindowOps, public PrintWindow {
 public:
  explicit FakeWindow(std::vector<std::string>& log) : log_(log) {}

  void showProblem(const ProblemView& view) override {
    shown.push_back(view);
    log_.push_back("showProblem " + std::to_string(view.problemNo));
  }
  void showAnswer(const Answer&) override { log_.push_back("showAnswer"); }
  void showRate(int) override {}
  void showProblemLimit(int) override {}
  void setMessage(std::string_view text) override {
    message = text;
    log_.push_back("setMessage " + message);
  }
  void setMessageColour(MessageColour c) override {
    colour = c;
    log_.push_back(c == MessageColour::Teal ? "Colour teal" : "Colour red");
  }
  void setAnswerButton(std::string_view, std::string_view) override {}
  void focusEntryBox(EntryBox) override {}
  EntryTexts readEntryTexts() override { return {}; }
  SelectedOptions readOptions() override { return options; }
  void showOptions(const SelectedOptions& selected) override { options = selected; }
  std::string askText(std::string_view, std::string_view, std::string_view d) override {
    return std::string(d);
  }
  void showPicture(std::string_view) override {}
  void playSound(std::string_view) override {}
  void showError(std::string_view text) override {
    errors.emplace_back(text);
    log_.push_back("showError " + std::string(text));
  }
  void closeWindow() override {}
  // The print run explains nothing; its restart only closes the explanation.
  void showExplanation(const Explanation&) override {}
  void clearExplanation() override {}

  ProblemOptions selectedOptions() override { return optionsFrom(options); }
  void showStatus(std::string_view text) override { setMessage(text); }

  SelectedOptions options;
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
  std::int64_t millisecondsSinceMidnightUtc() const override {
    ++readings;
    return next_++;
  }
  std::int64_t peek() const { return next_; }
  mutable int readings = 0;

 private:
  mutable std::int64_t next_;
};

}  // namespace tavik::testing
