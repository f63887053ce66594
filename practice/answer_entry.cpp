// The key rules of the three answer boxes: Enter moves on and, in the
// numerator box, asks for judgement; Shift moves back.
#include "practice/practice.h"
#include "practice/texts.h"

namespace tavik {

void Practice::MascotReset() {
  // Typing again after feedback brings back the mascot and the standing
  // prompt; the message colour stays as it is.
  if (state_.MascotShown) return;
  window_.ShowPicture(texts::kMascotPicture);
  state_.MascotShown = true;
  window_.SetMessage(texts::kStandingPrompt);
}

void Practice::Edit7KeyDown(Key key) {
  MascotReset();
  if (key == Key::Enter) {
    window_.PlaySound(texts::kEnterSound);
    window_.FocusDenominatorBox();
  }
}

void Practice::Edit8KeyDown(Key key) {
  MascotReset();
  if (key == Key::Shift) {
    window_.FocusWholeBox();
  } else if (key == Key::Enter) {
    window_.PlaySound(texts::kEnterSound);
    window_.FocusNumeratorBox();
  }
}

void Practice::Edit9KeyDown(Key key) {
  if (!state_.NumeratorKeyReleased) MascotReset();
  if (key == Key::Shift) {
    window_.FocusDenominatorBox();
  } else if (key == Key::Enter && state_.NumeratorKeyReleased) {
    // Only an Enter after a key release judges: a held-down Enter repeats
    // presses without releases and is judged once.
    window_.PlaySound(texts::kEnterSound);
    state_.NumeratorKeyReleased = false;
    records_.entry = ReadEntry(window_.ReadAnswerTexts());
    OnJudged(JudgeAnswer(records_.entry, records_.answer));
  }
}

void Practice::Edit9KeyUp(Key /*key*/) { state_.NumeratorKeyReleased = true; }

}  // namespace tavik
