// SPDX-License-Identifier: GPL-3.0-or-later
// The key rules of the three entry boxes: Enter moves on and, in the
// numerator box, asks for judgement; Shift moves back.
#include "practice/practice.h"
#include "practice/texts.h"

namespace tavik {

void Practice::resetMascot() {
  // Typing again after feedback brings back the mascot and the standing
  // prompt; the message colour stays as it is.
  if (state_.mascotShown) return;
  window_.showPicture(texts::kMascotPicture);
  state_.mascotShown = true;
  window_.setMessage(texts::kStandingPrompt);
}

void Practice::keyDown(EntryBox box, Key key) {
  switch (box) {
    case EntryBox::Whole:
      resetMascot();
      if (key == Key::Enter) {
        window_.playSound(texts::kEnterSound);
        window_.focusEntryBox(EntryBox::Denominator);
      }
      break;
    case EntryBox::Denominator:
      resetMascot();
      if (key == Key::Shift) {
        window_.focusEntryBox(EntryBox::Whole);
      } else if (key == Key::Enter) {
        window_.playSound(texts::kEnterSound);
        window_.focusEntryBox(EntryBox::Numerator);
      }
      break;
    case EntryBox::Numerator:
      if (!state_.numeratorKeyReleased) resetMascot();
      if (key == Key::Shift) {
        window_.focusEntryBox(EntryBox::Denominator);
      } else if (key == Key::Enter && state_.numeratorKeyReleased) {
        // Only an Enter after a key release judges: a held-down Enter repeats
        // presses without releases and is judged once.
        window_.playSound(texts::kEnterSound);
        state_.numeratorKeyReleased = false;
        judgeEntry();
      }
      break;
  }
}

void Practice::numeratorKeyUp() { state_.numeratorKeyReleased = true; }

}  // namespace tavik
