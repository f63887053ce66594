// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fractions/generator.h"
#include "fractions/judge.h"
#include "fractions/records.h"
#include "practice/problem_source.h"
#include "practice/window_ops.h"

namespace tavik {

// One judged entry, as the practice saw it.
struct JudgedAnswer {
  int problemNo = 0;
  ProblemOptions options;  // the kind, option and level of the problem
  Problem problem;
  Answer answer;     // the expected answer, in normal form
  EntryTexts typed;  // the three boxes as the learner left them
  Entry entry;       // what they read as
  Outcome outcome = Outcome::Wrong;
  bool firstTry = false;  // no wrong answer and no reveal on this problem before
  bool answerShown = false;  // the expected answer was on display when judged
};

// What happens in a practice, for whoever keeps a record of it. Every call
// comes on the thread of the window, right after the practice has acted.
class PracticeEvents {
 public:
  virtual ~PracticeEvents() = default;

  // The start button (or the restart after printing) began a run; a run of
  // chosen problems (mode other than Normal) has the first one's options.
  virtual void runStarted(const ProblemOptions& options, int problemLimit, RunMode mode) = 0;
  virtual void answerJudged(const JudgedAnswer& judged) = 0;
  // The learner asked to see the expected answer of this problem.
  virtual void answerRevealed(int problemNo, const ProblemOptions& options, const Problem& problem,
                              const Answer& answer) = 0;
  // The last problem of the run was answered or revealed; the score is the
  // first-try rate in percent. Answers judged after this, without a new
  // start, continue the practice on the same options.
  virtual void runEnded(int scorePercent) = 0;
};

}  // namespace tavik
