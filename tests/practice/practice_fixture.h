// SPDX-License-Identifier: GPL-3.0-or-later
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
  std::int64_t millisecondsSinceMidnightUtc() const override {
    const std::int64_t now = now_;
    now_ = (now_ + 7919) % 86'400'000;
    return now;
  }

 private:
  mutable std::int64_t now_ = 36'000'000;
};

// The three texts a learner types into the three entry boxes.
struct Typed {
  std::string whole, denominator, numerator;
};

inline std::string nonZero(std::int32_t v) { return v != 0 ? std::to_string(v) : std::string(); }

// The expected answer exactly as it is written.
inline Typed rightEntry(const Answer& a) { return {nonZero(a.whole), nonZero(a.den), nonZero(a.num)}; }

// The right value written as an improper fraction not in lowest terms.
inline Typed notSimplestEntry(const Answer& a) {
  if (a.den == 0) return {"", "2", std::to_string(2 * a.whole)};
  return {"", std::to_string(2 * a.den), std::to_string(2 * (a.whole * a.den + a.num))};
}

// One more than the answer in the whole part.
inline Typed wrongEntry(const Answer& a) {
  return {std::to_string(a.whole + 1), nonZero(a.den), nonZero(a.num)};
}

class PracticeTest : public ::testing::Test {
 protected:
  PracticeTest() {
    practice.initialise();
    window.calls.clear();
  }

  PracticeState& state() { return practice.state(); }
  const Answer& answer() { return practice.current().answer; }

  // Key press and release in the focused box.
  void keyDown(Key key) {
    switch (window.focus) {
      case Box::Whole: practice.keyDown(EntryBox::Whole, key); break;
      case Box::Denominator: practice.keyDown(EntryBox::Denominator, key); break;
      case Box::Numerator: practice.keyDown(EntryBox::Numerator, key); break;
      case Box::None: break;
    }
  }
  void keyUp(Key /*key*/) {
    if (window.focus == Box::Numerator) practice.numeratorKeyUp();
  }
  void pressKey(Key key) {
    keyDown(key);
    keyUp(key);
  }
  // Replaces the text of the focused box (the program selects a box's whole
  // text when it moves the focus there), as one key stroke.
  void typeText(std::string_view text) {
    keyDown(Key::Other);
    if (std::string* box = window.focusedText()) *box = text;
    keyUp(Key::Other);
  }

  // whole, Enter, denominator, Enter, numerator, Enter — from the whole-part box.
  void typeAnswer3(const Typed& t) {
    ASSERT_EQ(window.focus, Box::Whole);
    typeText(t.whole);
    pressKey(Key::Enter);
    typeText(t.denominator);
    pressKey(Key::Enter);
    typeText(t.numerator);
    pressKey(Key::Enter);
  }
  void answerRight() { typeAnswer3(rightEntry(answer())); }
  void answerWrong() { typeAnswer3(wrongEntry(answer())); }
  void answerNotSimplest() { typeAnswer3(notSimplestEntry(answer())); }

  // Chooses a problem count through the check box's input box.
  void chooseLimit(const std::string& reply) {
    window.askReply = reply;
    practice.toggleProblemCount();
  }

  // Plays the current problem by a plan, one letter per act: R right answer,
  // W wrong answer, S right but not simplest, V reveal the answer (the answer button),
  // N next problem (the answer button after a reveal).
  void play(std::string_view plan) {
    for (const char act : plan) {
      switch (act) {
        case 'R': answerRight(); break;
        case 'W': answerWrong(); break;
        case 'S': answerNotSimplest(); break;
        case 'V':
        case 'N': practice.revealOrNext(); break;
        default: FAIL() << "unknown act " << act;
      }
    }
  }

  static std::string scoreText(int rate) {
    return std::string(texts::kScoreBefore) + std::to_string(rate) + std::string(texts::kScoreAfter);
  }

  FakeWindow window;
  Random random{1};
  SteppingClock clock;
  Practice practice{window, random, clock};
};

}  // namespace tavik::testing
