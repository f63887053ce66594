// SPDX-License-Identifier: GPL-3.0-or-later
#include "adaptive/bkt.h"

#include <algorithm>

namespace tavik::adaptive {

double bktUpdate(double p, bool right, const BktParameters& k) {
  // With the defaults, a right answer at p = 0.1 gives 0.09 / 0.18 = 0.5, which the learning step
  // raises to 0.55.
  const double posterior =
      right ? p * (1 - k.slip) / (p * (1 - k.slip) + (1 - p) * k.guess)
            : p * k.slip / (p * k.slip + (1 - p) * (1 - k.guess));
  const double learnt = posterior + (1 - posterior) * k.learn;
  return std::clamp(learnt, k.floor, k.ceiling);
}

}  // namespace tavik::adaptive
