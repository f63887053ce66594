// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "adaptive/model.h"
#include "adaptive/run_plan.h"
#include "practice/problem_source.h"

namespace tavik {

// The message line at the start of a にがて run when nothing was weak or due.
inline constexpr std::string_view kNothingWeakMessage = "にがてはないよ！まぜて出すね";

// A にがて run: the problems the learner's record calls for, chosen when the
// run starts. After a wrong first answer the next problem comes from a
// stronger skill.
class WeakRun final : public ProblemSource {
 public:
  // The plan for n problems at now from seed; n below 1 counts as 1.
  WeakRun(adaptive::Model model, std::int64_t now, std::uint64_t seed, int n);

  const adaptive::RunPlan& plan() const { return plan_; }
  bool empty() const { return plan_.problems.empty(); }
  // The message line's text at the start (empty: the usual prompt).
  std::string_view openingMessage() const;

  // ProblemSource
  int problemCount() const override;
  SourcedProblem problemAt(int index) override;
  void firstJudged(int index, bool right) override;

 private:
  adaptive::Model model_;
  adaptive::RunPlan plan_;
};

}  // namespace tavik
