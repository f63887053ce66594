#pragma once

#include "records.h"

namespace tavik {

enum class Outcome {
  Correct,   // exactly the normal form of the answer
  Simplify,  // the right value, not in simplest form
  Wrong,
};

// Judges what the learner typed against the expected answer (in normal form).
// Any three int32 values are judged safely: where carrying or reducing the
// entry would leave the 32-bit range it cannot equal the answer, so it is
// Wrong.
Outcome JudgeAnswer(const Entry& entry, const Answer& answer);

}  // namespace tavik
