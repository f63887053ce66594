// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing a にがて run on small seeded histories.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "adaptive/model.h"
#include "adaptive/run_plan.h"

namespace tavik::adaptive {
namespace {

constexpr std::int64_t kDay = kMillisecondsPerDay;
constexpr std::int64_t kT0 = 1'800'000'000'000;
constexpr std::int64_t kNow = kT0 + 10 * kDay;

const Skill kA{ProblemKind::SameDenAdd, 0, 0};
const Skill kB{ProblemKind::DiffDenSub, 1, 0};
const Skill kC{ProblemKind::Multiply, 0, 1};
const Skill kD{ProblemKind::Reduce, 0, 0};
const Skill kE{ProblemKind::Divide, 1, 1};

// A history written as answers per skill: R right, W wrong, each on a
// problem of its own (operands from a counter), an hour apart from start.
class History {
 public:
  History& add(Skill skill, const char* answers, std::int64_t start = kT0) {
    std::int64_t at = start;
    for (const char* a = answers; *a != 0; ++a) {
      ++counter_;
      observations_.push_back({skill, Problem{0, 100 + counter_, 1, 0, 0, 0}, *a == 'R', at});
      at += 3'600'000;
    }
    return *this;
  }
  History& add(Skill skill, const Problem& problem, bool right, std::int64_t at) {
    observations_.push_back({skill, problem, right, at});
    return *this;
  }
  Model model() const { return modelOf(observations_); }

 private:
  std::int32_t counter_ = 0;
  std::vector<Observation> observations_;
};

std::map<int, int> countBySkill(const RunPlan& plan) {
  std::map<int, int> counts;
  for (const Planned& p : plan.problems) ++counts[skillIndex(p.skill)];
  return counts;
}

int adjacentRepeats(const RunPlan& plan) {
  int repeats = 0;
  for (std::size_t i = 1; i < plan.problems.size(); ++i)
    repeats += plan.problems[i].skill == plan.problems[i - 1].skill ? 1 : 0;
  return repeats;
}

TEST(ChooseRun, DueMissedProblemComesBackWithItsOperands) {
  const Problem missed{0, 7, 3, 0, 5, 2};
  History h;
  h.add(kA, "RRR").add(kB, missed, false, kNow - 2 * kDay);
  const Model model = h.model();
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    const RunPlan plan = chooseRun(model, kNow, seed, 10);
    int reviews = 0;
    for (const Planned& p : plan.problems) {
      if (p.source != Source::Review) continue;
      ++reviews;
      EXPECT_EQ(p.skill, kB);
      EXPECT_EQ(p.problem, missed);
    }
    EXPECT_EQ(reviews, 1) << seed;
  }
  // Missed an hour ago: not due yet, so not brought back as a review.
  History soon;
  soon.add(kA, "RRR").add(kB, missed, false, kNow - 3'600'000);
  for (const Planned& p : chooseRun(soon.model(), kNow, 1, 10).problems)
    EXPECT_NE(p.source, Source::Review);
}

TEST(ChooseRun, DueProblemsTakeAtMostThirtyPercentOldestFirst) {
  History h;
  h.add(kA, "RRR");
  for (int i = 0; i < 6; ++i)  // missed 8, 7, … 3 days ago
    h.add(kB, Problem{0, 9, i + 1, 0, 9, 1}, false, kNow - (8 - i) * kDay);
  const Model model = h.model();
  // The share is rounded down: 7 × 30 % = 2.1 and 15 × 30 % = 4.5 give 2
  // and 4; at 30 (9) the six due problems are all there are.
  const struct {
    int n;
    std::vector<std::int32_t> reviewed;  // num1 of the missed problems, oldest 1
  } cases[] = {
      {10, {1, 2, 3}},
      {7, {1, 2}},
      {15, {1, 2, 3, 4}},
      {30, {1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    const RunPlan plan = chooseRun(model, kNow, 3, c.n);
    ASSERT_EQ(plan.problems.size(), static_cast<std::size_t>(c.n));
    std::vector<std::int32_t> reviewed;
    for (const Planned& p : plan.problems)
      if (p.source == Source::Review) reviewed.push_back(p.problem->num1);
    std::sort(reviewed.begin(), reviewed.end());
    EXPECT_EQ(reviewed, c.reviewed);
    EXPECT_FALSE(plan.nothingWeakOrDue);
  }
}

TEST(ChooseRun, WeakestSkillGetsMostAndAtMostHalf) {
  History h;
  h.add(kA, "RRR")   // mastered
      .add(kB, "W")  // weakest; its missed problem is due and counts to its half
      .add(kC, "R")  // weak, stronger than B
      .add(kD, "RR");
  const Model model = h.model();
  ASSERT_LT(model.skill(kB).mastery, model.skill(kC).mastery);
  ASSERT_LT(model.skill(kC).mastery, model.skill(kD).mastery);
  for (int n : {4, 10, 20}) {
    for (std::uint64_t seed = 0; seed < 10; ++seed) {
      const RunPlan plan = chooseRun(model, kNow, seed, n);
      ASSERT_EQ(plan.problems.size(), static_cast<std::size_t>(n));
      auto counts = countBySkill(plan);
      const int weakest = counts[skillIndex(kB)];
      EXPECT_EQ(weakest, n / 2) << n;
      for (auto [skill, count] : counts) {
        if (skill != skillIndex(kB)) {
          EXPECT_LT(count, weakest) << n << " skill " << skill;
        }
      }
      EXPECT_GE(counts[skillIndex(kC)], counts[skillIndex(kD)]) << n;
    }
  }
}

TEST(ChooseRun, SkillNeverTriedIsNeverDrawn) {
  History h;
  h.add(kA, "RRR").add(kB, "WR").add(kC, "RRRR");
  const Model model = h.model();
  for (std::uint64_t seed = 0; seed < 50; ++seed) {
    for (const Planned& p : chooseRun(model, kNow, seed, 10).problems) {
      EXPECT_TRUE(p.skill == kA || p.skill == kB || p.skill == kC) << skillIndex(p.skill);
      ASSERT_TRUE(p.problem.has_value());
    }
  }
  EXPECT_TRUE(chooseRun(Model{}, kNow, 1, 10).problems.empty());
}

TEST(ChooseRun, NoSkillTwiceInARowWhereThereIsAChoice) {
  std::vector<Model> models;
  models.push_back(History().add(kA, "RRR").add(kB, "W").model());
  models.push_back(History().add(kA, "RRR").add(kB, "W").add(kC, "W").add(kD, "RRR").model());
  models.push_back(History().add(kB, "W").add(kC, "RW").model());
  models.push_back(History()
                       .add(kA, "RRR")
                       .add(kB, Problem{0, 5, 1, 0, 5, 3}, false, kNow - 3 * kDay)
                       .add(kB, Problem{0, 5, 2, 0, 5, 1}, false, kNow - 3 * kDay)
                       .add(kB, Problem{0, 7, 2, 0, 7, 1}, false, kNow - 3 * kDay)
                       .add(kC, "W")
                       .model());
  for (std::size_t m = 0; m < models.size(); ++m) {
    for (int n : {5, 10, 17}) {
      for (std::uint64_t seed = 0; seed < 30; ++seed) {
        const RunPlan plan = chooseRun(models[m], kNow, seed, n);
        EXPECT_EQ(adjacentRepeats(plan), 0) << "model " << m << " n " << n << " seed " << seed;
      }
    }
  }
  // One skill only: there is no choice, and the run is still full.
  const RunPlan single = chooseRun(History().add(kE, "W").model(), kNow, 1, 10);
  EXPECT_EQ(single.problems.size(), 10u);
}

TEST(ChooseRun, SameSeedSameRunOtherSeedOtherRun) {
  const Model model = History().add(kA, "RRR").add(kB, "W").add(kC, "RW").add(kD, "RRR").model();
  const RunPlan first = chooseRun(model, kNow, 42, 10);
  EXPECT_EQ(chooseRun(model, kNow, 42, 10).problems, first.problems);
  bool anyDiffers = false;
  for (std::uint64_t seed = 43; seed < 53; ++seed)
    anyDiffers = anyDiffers || chooseRun(model, kNow, seed, 10).problems != first.problems;
  EXPECT_TRUE(anyDiffers);
}

TEST(ChooseRun, StartsWithAMasteredProblem) {
  const Model model = History().add(kA, "RRR").add(kB, "W").add(kC, "W").model();
  for (std::uint64_t seed = 0; seed < 30; ++seed) {
    const RunPlan plan = chooseRun(model, kNow, seed, 10);
    ASSERT_FALSE(plan.problems.empty());
    EXPECT_EQ(plan.problems.front().source, Source::Mastered) << seed;
    EXPECT_EQ(plan.problems.front().skill, kA) << seed;
  }
}

TEST(ChooseRun, NothingWeakOrDueIsAMixOfMasteredLeastRecentFirst) {
  // C practised longest ago, then A, then D.
  const Model model = History()
                          .add(kC, "RRR", kT0)
                          .add(kA, "RRR", kT0 + kDay)
                          .add(kD, "RRR", kT0 + 2 * kDay)
                          .model();
  const RunPlan plan = chooseRun(model, kNow, 5, 4);
  EXPECT_TRUE(plan.nothingWeakOrDue);
  ASSERT_EQ(plan.problems.size(), 4u);
  for (const Planned& p : plan.problems) EXPECT_EQ(p.source, Source::Mastered);
  auto counts = countBySkill(plan);
  EXPECT_EQ(counts[skillIndex(kC)], 2);
  EXPECT_EQ(counts[skillIndex(kA)], 1);
  EXPECT_EQ(counts[skillIndex(kD)], 1);
  EXPECT_EQ(adjacentRepeats(plan), 0);
  EXPECT_FALSE(chooseRun(History().add(kC, "RRR").add(kB, "W").model(), kNow, 5, 4).nothingWeakOrDue);
}

TEST(AfterWrong, NextProblemComesFromAStrongerSkill) {
  const Model model = History().add(kA, "RRR").add(kB, "W").add(kC, "RW").add(kD, "RR").model();
  for (std::uint64_t seed = 0; seed < 30; ++seed) {
    const RunPlan original = chooseRun(model, kNow, seed, 10);
    for (std::size_t i = 0; i + 1 < original.problems.size(); ++i) {
      RunPlan plan = original;
      afterWrong(plan, i, model);
      // The same problems, the answered ones untouched.
      EXPECT_EQ(countBySkill(plan), countBySkill(original));
      for (std::size_t k = 0; k <= i; ++k) EXPECT_EQ(plan.problems[k], original.problems[k]);
      const double missed = model.skill(plan.problems[i].skill).mastery;
      bool strongerLater = false;
      for (std::size_t k = i + 1; k < original.problems.size(); ++k)
        strongerLater = strongerLater || model.skill(original.problems[k].skill).mastery > missed;
      if (strongerLater) {
        EXPECT_GT(model.skill(plan.problems[i + 1].skill).mastery, missed) << seed << " at " << i;
      } else {
        EXPECT_EQ(plan.problems, original.problems);
      }
    }
  }
}

}  // namespace
}  // namespace tavik::adaptive
