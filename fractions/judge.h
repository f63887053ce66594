// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "records.h"

namespace tavik {

enum class Outcome {
  Correct,   // exactly the normal form of the answer
  Simplify,  // the right value, not in simplest form
  Wrong,
};

// Judges what the learner typed against the expected answer (in normal form).
// Any three int32 values are judged safely and in constant time: the carry and
// the reduction are done exactly in 64 bits, so no step traps or overflows,
// and an entry whose carried whole part or reduced fraction lies outside the
// 32-bit range cannot equal the answer: it is Wrong. An answer out of normal
// form (never generated) is still judged by the same steps, with a gcd of the
// entry.
Outcome judgeAnswer(const Entry& entry, const Answer& answer);

}  // namespace tavik
