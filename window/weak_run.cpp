// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/weak_run.h"

#include <algorithm>
#include <utility>

namespace tavik {

WeakRun::WeakRun(adaptive::Model model, std::int64_t now, std::uint64_t seed, int n)
    : model_(std::move(model)), plan_(adaptive::chooseRun(model_, now, seed, std::max(n, 1))) {}

std::string_view WeakRun::openingMessage() const {
  return plan_.nothingWeakOrDue ? kNothingWeakMessage : std::string_view();
}

int WeakRun::problemCount() const { return static_cast<int>(plan_.problems.size()); }

SourcedProblem WeakRun::problemAt(int index) {
  const adaptive::Planned& planned = plan_.problems.at(static_cast<std::size_t>(index));
  return {adaptive::optionsOf(planned.skill), planned.problem.value_or(Problem{})};
}

void WeakRun::firstJudged(int index, bool right) {
  if (!right) adaptive::afterWrong(plan_, static_cast<std::size_t>(index), model_);
}

}  // namespace tavik
