#include "practice/practice.h"

#include <string>

#include "practice/read_integer.h"
#include "practice/texts.h"

namespace tavik {

Practice::Practice(WindowOps& window, Random& random, const Clock& clock)
    : window_(window), random_(random), clock_(clock) {}

void Practice::Initialise() {
  window_.ShowPicture(texts::kMascotPicture);
  state_ = PracticeState{};
  state_.MascotShown = true;
  state_.Level = window_.ReadOptions().Level != 0 ? 1 : 0;
}

void Practice::LoadOptions() {
  const RadioOptions options = window_.ReadOptions();
  state_.Kind = ProblemKindFromIndex(options.Kind);
  state_.WithWhole = options.WithWhole != 0 ? 1 : 0;
  state_.Level = options.Level != 0 ? 1 : 0;
}

void Practice::StartPractice() {
  state_.FirstTry = true;
  state_.ProblemNo = 0;
  state_.RatePercent = 0;
  state_.CorrectCount = 0;
  state_.AnswerShown = false;
  state_.PracticeStarted = true;
  // Radio groups changed during a run only count from the next start.
  LoadOptions();
  NextProblem();
  window_.SetMessageColour(MessageColour::Teal);
  window_.SetMessage(texts::kStandingPrompt);
  state_.NumeratorKeyReleased = false;
}

void Practice::NextProblem() {
  ++state_.ProblemNo;
  GenerateProblem(records_, {state_.Kind, state_.WithWhole, state_.Level}, state_.Printing,
                  random_, clock_);
  if (state_.Printing) return;
  state_.FirstTry = true;
  window_.ShowProblem({records_.problem, records_.operatorSign, state_.Kind, state_.ProblemNo,
                       state_.RatePercent});
  state_.AnswerShown = false;
}

void Practice::UpdateRate() {
  // A judgement before the first start has no problem to divide by.
  state_.RatePercent = state_.ProblemNo != 0 ? state_.CorrectCount * 100 / state_.ProblemNo : 0;
}

void Practice::EndPracticeRun() {
  UpdateRate();
  window_.SetMessageColour(MessageColour::Red);
  std::string score(texts::kScoreBefore);
  score += std::to_string(state_.RatePercent);
  score += texts::kScoreAfter;
  window_.SetMessage(score);
  // The problem on display stays and can still be answered; the number and
  // rate boxes keep what they show.
  state_.ProblemNo = 1;
  state_.CorrectCount = 0;
}

void Practice::OnJudged(Outcome outcome) {
  switch (outcome) {
    case Outcome::Correct:
      window_.SetMessage(texts::kCorrect);
      window_.ShowPicture(texts::kCorrectPicture);
      window_.PlaySound(texts::kCorrectSound);
      state_.MascotShown = false;
      if (state_.FirstTry) ++state_.CorrectCount;
      UpdateRate();
      if (state_.ProblemNo >= state_.ProblemLimit) {
        // The entry boxes keep their text and the focus stays where it is.
        EndPracticeRun();
        return;
      }
      NextProblem();
      break;
    case Outcome::Simplify:
      // Right in value: no picture, no sound, and the problem still counts.
      state_.MascotShown = false;
      window_.SetMessage(texts::kSimplify);
      break;
    case Outcome::Wrong:
      state_.MascotShown = false;
      window_.SetMessage(texts::kWrong);
      window_.ShowPicture(texts::kWrongPicture);
      window_.PlaySound(texts::kWrongSound);
      state_.FirstTry = false;
      UpdateRate();
      window_.ShowRate(state_.RatePercent);
      break;
  }
  records_.entry = {};
  window_.FocusWholeBox();
}

void Practice::Button2Click() {
  if (!state_.PracticeStarted) return;
  if (state_.AnswerShown) {
    state_.AnswerShown = false;
    window_.SetButton2(texts::kShowAnswer, texts::kShowAnswerHint);
    NextProblem();
    return;
  }
  window_.ShowAnswer(records_.answer);
  state_.AnswerShown = true;
  state_.FirstTry = false;
  if (state_.ProblemNo < state_.ProblemLimit) {
    window_.SetButton2(texts::kNextProblem, texts::kNextProblemHint);
    window_.ShowPicture(texts::kMascotPicture);
    state_.MascotShown = true;
    window_.SetMessage(texts::kStandingPrompt);
    UpdateRate();
    window_.ShowRate(state_.RatePercent);
  } else {
    // AnswerShown stays set: the next click generates a new problem.
    EndPracticeRun();
  }
}

void Practice::CheckBox1Click() {
  // Toggles between a chosen count and the default; the check mark itself is
  // not consulted.
  if (state_.LimitChosen) {
    state_.ProblemLimit = 100;
    window_.ShowLimit(state_.ProblemLimit);
    state_.LimitChosen = false;
    window_.FocusWholeBox();
    return;
  }
  const std::string text =
      window_.AskText(texts::kAskLimitTitle, texts::kAskLimitPrompt, texts::kAskLimitDefault);
  const std::optional<std::int32_t> limit = ParseInteger(text);
  if (!limit) {
    const std::string_view pattern = texts::kNotAnInteger;
    const std::size_t at = pattern.find("%s");
    std::string message(pattern.substr(0, at));
    message += text;
    message += pattern.substr(at + 2);
    window_.ShowError(message);
    return;
  }
  // No lower bound: 0 or a negative count makes every problem the last one.
  state_.ProblemLimit = *limit > 100 ? 100 : *limit;
  window_.ShowLimit(state_.ProblemLimit);
  window_.FocusWholeBox();
  state_.LimitChosen = true;
}

void Practice::Quit() { window_.CloseWindow(); }

}  // namespace tavik
