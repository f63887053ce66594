// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "fractions/generator.h"
#include "fractions/judge.h"
#include "fractions/random.h"
#include "practice/practice_events.h"
#include "practice/problem_source.h"
#include "practice/window_ops.h"

namespace tavik {

// The keys the entry boxes act on; the window maps its key codes to these.
enum class Key { Enter, Shift, Other };

// The practice state; one instance lives as long as the window.
struct PracticeState {
  ProblemKind kind = ProblemKind::SameDenAdd;
  int withWhole = 0;
  int level = 0;
  int problemNo = 0;
  int correctCount = 0;
  int ratePercent = 0;
  int problemLimit = 100;
  bool limitChosen = false;
  bool firstTry = false;
  bool answerShown = false;
  bool practiceStarted = false;
  bool mascotShown = true;
  bool numeratorKeyReleased = false;
};

// A practice run: the state, the flow of problems and judgements, and the key
// rules of the three entry boxes. Acts on the window only through WindowOps,
// and tells what happens to PracticeEvents.
class Practice {
 public:
  Practice(WindowOps& window, Random& random, const Clock& clock);

  // The initial practice values, with the level read from the window. The
  // window calls this while it is being built.
  void initialise();

  // What the learner does. A run started from one cell of the record's grid
  // is recorded as a one-skill run.
  void start(RunMode mode = RunMode::Normal);
  // Starts a run of the source's problems, in that mode, with the message
  // line showing message (the standing prompt when empty). The source must
  // outlive the run or be replaced by the next start.
  void startWith(ProblemSource& source, RunMode mode, std::string_view message = {});
  void revealOrNext();
  void toggleProblemCount();
  void quit();
  void keyDown(EntryBox box, Key key);
  void numeratorKeyUp();

  // The steps of the flow that the learner's actions are made of.
  void nextProblem();
  void onJudged(Outcome outcome);

  // Where run starts, judgements, reveals and run ends are reported; nullptr
  // reports nothing. The listener must outlive the practice or be reset.
  void setEvents(PracticeEvents* events) { events_ = events; }

  PracticeState& state() { return state_; }
  const PracticeState& state() const { return state_; }
  GeneratedProblem& current() { return current_; }
  const GeneratedProblem& current() const { return current_; }
  const Entry& entry() const { return entry_; }

 private:
  void loadOptions();
  void beginRun(RunMode mode, std::string_view message);
  // The number of problems of the run in progress.
  int runLimit() const;
  // The first judgement of the problem on display, for the source.
  void tellSource(bool right);
  void endRun();
  void resetMascot();
  void updateRate();
  void judgeEntry();
  // What the learner is told beside the window after a judgement of the
  // entry on display, and when the answer is revealed.
  void explainJudgement(Outcome outcome);
  void explainSolution();

  WindowOps& window_;
  Random& random_;
  const Clock& clock_;
  PracticeEvents* events_ = nullptr;
  ProblemSource* source_ = nullptr;  // set during a run of chosen problems
  bool judgedOnce_ = false;
  bool ownCountShown_ = false;       // the count box shows a chosen run's count          // the problem on display was judged or revealed
  PracticeState state_;
  GeneratedProblem current_;
  Entry entry_;
};

// One entry-box text as a signed 32-bit integer: leading spaces skipped, then
// an optional sign and decimal digits, or (without a sign) one of "$", "x",
// "X", "0x", "0X" and hexadecimal digits read as 32 bits. Anything else, or a
// value that does not fit, reads 0.
std::int32_t readInteger(std::string_view text);

// The three entry boxes as an Entry.
Entry readEntry(const EntryTexts& texts);

}  // namespace tavik
