#pragma once

// A practice wired to the fake window, a fixed clock and a keyboard that sends
// each key to the box that has the focus, as the window does.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "practice/practice.h"
#include "tests/practice/fake_window.h"

namespace tavik::testing {

// A clock that moves on by a fixed step at every reading, so that each
// problem is seeded differently but every run of a test is the same.
class SteppingClock final : public Clock {
 public:
  std::int64_t MillisecondsSinceMidnightUtc() const override {
    const std::int64_t now = now_;
    now_ = (now_ + 7919) % 86'400'000;
    return now;
  }

 private:
  mutable std::int64_t now_ = 36'000'000;
};

// The three texts a learner types into Edit7, Edit8 and Edit9.
struct Typed {
  std::string whole, denominator, numerator;
};

inline std::string NonZero(std::int32_t v) { return v != 0 ? std::to_string(v) : std::string(); }

// The expected answer exactly as it is written.
inline Typed RightEntry(const Answer& a) { return {NonZero(a.Whole), NonZero(a.Den), NonZero(a.Num)}; }

// The right value written as an improper fraction not in lowest terms.
inline Typed NotSimplestEntry(const Answer& a) {
  if (a.Den == 0) return {"", "2", std::to_string(2 * a.Whole)};
  return {"", std::to_string(2 * a.Den), std::to_string(2 * (a.Whole * a.Den + a.Num))};
}

// One more than the answer in the whole part.
inline Typed WrongEntry(const Answer& a) {
  return {std::to_string(a.Whole + 1), NonZero(a.Den), NonZero(a.Num)};
}

class PracticeTest : public ::testing::Test {
 protected:
  PracticeTest() {
    practice.Initialise();
    window.calls.clear();
  }

  PracticeState& state() { return practice.state(); }
  const Answer& answer() { return practice.records().answer; }

  // Key press and release in the focused box.
  void Down(Key key) {
    switch (window.focus) {
      case Box::Whole: practice.Edit7KeyDown(key); break;
      case Box::Denominator: practice.Edit8KeyDown(key); break;
      case Box::Numerator: practice.Edit9KeyDown(key); break;
      case Box::None: break;
    }
  }
  void Up(Key key) {
    if (window.focus == Box::Numerator) practice.Edit9KeyUp(key);
  }
  void Press(Key key) {
    Down(key);
    Up(key);
  }
  // Replaces the text of the focused box (the program selects a box's whole
  // text when it moves the focus there), as one key stroke.
  void Type(std::string_view text) {
    Down(Key::Other);
    if (std::string* box = window.FocusedText()) *box = text;
    Up(Key::Other);
  }

  // whole, Enter, denominator, Enter, numerator, Enter — from Edit7.
  void Answer3(const Typed& t) {
    ASSERT_EQ(window.focus, Box::Whole);
    Type(t.whole);
    Press(Key::Enter);
    Type(t.denominator);
    Press(Key::Enter);
    Type(t.numerator);
    Press(Key::Enter);
  }
  void AnswerRight() { Answer3(RightEntry(answer())); }
  void AnswerWrong() { Answer3(WrongEntry(answer())); }
  void AnswerNotSimplest() { Answer3(NotSimplestEntry(answer())); }

  // Chooses a problem count through the check box's input box.
  void ChooseLimit(const std::string& reply) {
    window.askReply = reply;
    practice.CheckBox1Click();
  }

  // Plays the current problem by a plan, one letter per act: R right answer,
  // W wrong answer, S right but not simplest, V reveal the answer (Button2),
  // N next problem (Button2 after a reveal).
  void Play(std::string_view plan) {
    for (const char act : plan) {
      switch (act) {
        case 'R': AnswerRight(); break;
        case 'W': AnswerWrong(); break;
        case 'S': AnswerNotSimplest(); break;
        case 'V':
        case 'N': practice.Button2Click(); break;
        default: FAIL() << "unknown act " << act;
      }
    }
  }

  static std::string Score(int rate) {
    return std::string(texts::kScoreBefore) + std::to_string(rate) + std::string(texts::kScoreAfter);
  }

  FakeWindow window;
  Random random{1};
  SteppingClock clock;
  Practice practice{window, random, clock};
};

}  // namespace tavik::testing
