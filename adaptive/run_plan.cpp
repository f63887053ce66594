// SPDX-License-Identifier: GPL-3.0-or-later
#include "adaptive/run_plan.h"

#include <algorithm>
#include <tuple>

#include "fractions/random.h"

namespace tavik::adaptive {

namespace {

// The share of a run given to missed problems that are due, in tenths.
constexpr int kReviewTenths = 3;

auto problemTuple(const Problem& p) {
  return std::tie(p.whole1, p.den1, p.num1, p.whole2, p.den2, p.num2);
}

// Puts the plan in its order: a mastered problem first when there is one (a
// warm-up the learner can do), then never the same skill twice in a row where
// there is a choice. Picking, each time, the skill with the most problems left
// among those that differ from the last one finds such an order whenever one
// exists; the seeded shuffle decides between equals.
std::vector<Planned> ordered(std::vector<Planned> items, Random& random) {
  for (std::size_t i = items.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(random(static_cast<std::int32_t>(i)));
    std::swap(items[i - 1], items[j]);
  }
  std::vector<Planned> out;
  out.reserve(items.size());
  std::array<int, kSkillCount> left{};
  for (const Planned& item : items) ++left[static_cast<std::size_t>(skillIndex(item.skill))];
  const auto take = [&](std::size_t index) {
    --left[static_cast<std::size_t>(skillIndex(items[index].skill))];
    out.push_back(items[index]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
  };

  const auto warmUp = std::find_if(items.begin(), items.end(), [](const Planned& item) {
    return item.source == Source::Mastered;
  });
  if (warmUp != items.end()) take(static_cast<std::size_t>(warmUp - items.begin()));

  while (!items.empty()) {
    std::size_t best = items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (!out.empty() && items[i].skill == out.back().skill) continue;
      if (best == items.size() ||
          left[static_cast<std::size_t>(skillIndex(items[i].skill))] >
              left[static_cast<std::size_t>(skillIndex(items[best].skill))])
        best = i;
    }
    take(best == items.size() ? 0 : best);  // no choice: one skill is all that is left
  }
  return out;
}

}  // namespace

RunPlan chooseRun(const Model& model, std::int64_t now, std::uint64_t seed, int n) {
  RunPlan plan;
  if (n <= 0 || model.empty()) return plan;
  const auto size = static_cast<std::size_t>(n);
  std::vector<Planned> items;
  items.reserve(size);

  // Missed problems that are due, the longest waiting first.
  std::vector<const ReviewItem*> due;
  for (const ReviewItem& item : model.reviews()) {
    if (isDue(item, now)) due.push_back(&item);
  }
  const auto reviewCount = std::min(due.size(), static_cast<std::size_t>(n * kReviewTenths / 10));
  const auto earlier = [](const ReviewItem* a, const ReviewItem* b) {
    return std::tuple(dueAt(*a), a->lastAsked, skillIndex(a->skill), problemTuple(a->problem)) <
           std::tuple(dueAt(*b), b->lastAsked, skillIndex(b->skill), problemTuple(b->problem));
  };
  std::partial_sort(due.begin(), due.begin() + static_cast<std::ptrdiff_t>(reviewCount), due.end(),
                    earlier);
  for (std::size_t i = 0; i < reviewCount; ++i)
    items.push_back(Planned{due[i]->skill, due[i]->problem, Source::Review});

  // Tried skills: the weak ones weakest first, the mastered ones least
  // recently practised first. A skill never tried is never drawn: there is
  // nothing to say it is weak.
  std::vector<int> weak, mastered;
  for (int i = 0; i < kSkillCount; ++i) {
    const SkillState& state = model.skills()[static_cast<std::size_t>(i)];
    if (!state.tried) continue;
    (state.mastery >= model.parameters().mastered ? mastered : weak).push_back(i);
  }
  const auto& skills = model.skills();
  const auto state = [&skills](int i) -> const SkillState& {
    return skills[static_cast<std::size_t>(i)];
  };
  std::stable_sort(weak.begin(), weak.end(),
                   [&](int a, int b) { return state(a).mastery < state(b).mastery; });
  std::stable_sort(mastered.begin(), mastered.end(), [&](int a, int b) {
    return state(a).lastPractised < state(b).lastPractised;
  });
  plan.nothingWeakOrDue = due.empty() && weak.empty();

  // The weak skills get what is left but one warm-up problem when a skill is
  // mastered, and at most half of the run each, its due problems included:
  // more would leave no order without the skill twice in a row.
  const std::size_t perSkill = std::max<std::size_t>(1, size / 2);
  std::array<std::size_t, kSkillCount> planned{};
  for (const Planned& item : items) ++planned[static_cast<std::size_t>(skillIndex(item.skill))];
  std::size_t weakRoom = size - items.size();
  if (!mastered.empty() && weakRoom >= 2) --weakRoom;
  for (int index : weak) {
    const std::size_t already = planned[static_cast<std::size_t>(index)];
    const std::size_t count = std::min(perSkill - std::min(perSkill, already), weakRoom);
    for (std::size_t k = 0; k < count; ++k)
      items.push_back(Planned{skillAt(index), std::nullopt, Source::Weak});
    weakRoom -= count;
  }
  // The rest from mastered skills in turn; with none mastered, from the weak
  // ones again.
  for (std::size_t k = 0; items.size() < size && !mastered.empty(); ++k)
    items.push_back(Planned{skillAt(mastered[k % mastered.size()]), std::nullopt, Source::Mastered});
  for (std::size_t k = 0; items.size() < size && !weak.empty(); ++k)
    items.push_back(Planned{skillAt(weak[k % weak.size()]), std::nullopt, Source::Weak});

  // The mistakes that came back: their problems in place of the last weak or
  // mastered ones (the reviews stay), drawn from a stream of their own so
  // that a record without them plans as before.
  if (!model.returningPatterns().empty()) {
    Random patternRandom(seed ^ 0x9E3779B97F4A7C15ULL);
    std::vector<Planned> chosen;
    const std::size_t room = std::min(size / 2, kPatternsPerRun * kProblemsPerPattern);
    std::size_t patternsTaken = 0;
    for (const ReturningPattern& returning : model.returningPatterns()) {
      if (patternsTaken == kPatternsPerRun) break;
      std::size_t found = 0;
      for (std::size_t k = 0; k < kProblemsPerPattern && chosen.size() < room; ++k) {
        const std::optional<Problem> problem =
            problemForPattern(returning.pattern, returning.skill, patternRandom);
        if (!problem) break;
        chosen.push_back(Planned{returning.skill, problem, Source::Pattern});
        ++found;
      }
      if (found > 0) ++patternsTaken;
    }
    for (Planned& item : chosen) {
      const auto last = std::find_if(items.rbegin(), items.rend(), [](const Planned& p) {
        return p.source != Source::Review && p.source != Source::Pattern;
      });
      if (last != items.rend()) {
        *last = std::move(item);
      } else if (items.size() < size) {
        items.push_back(std::move(item));
      }
    }
  }

  Random random(seed);
  plan.problems = ordered(std::move(items), random);
  for (Planned& item : plan.problems) {
    if (!item.problem) item.problem = generateProblem(optionsOf(item.skill), random).problem;
  }
  return plan;
}

std::optional<Problem> problemForPattern(explain::PatternId pattern, Skill skill, Random& random) {
  // Most patterns fit most problems of their kinds; a few need numbers of a
  // certain shape (a borrow, equal denominators), found within these draws.
  constexpr int kDraws = 400;
  const ProblemOptions options = optionsOf(skill);
  for (int draw = 0; draw < kDraws; ++draw) {
    const Problem problem = generateProblem(options, random).problem;
    for (const Entry& wrong : explain::patternAnswers(pattern, skill.kind, problem)) {
      for (const explain::Match& match : explain::diagnose(skill.kind, problem, wrong)) {
        if (match.id == pattern) return problem;
      }
    }
  }
  return std::nullopt;
}

void afterWrong(RunPlan& plan, std::size_t answeredIndex, const Model& model) {
  auto& p = plan.problems;
  const std::size_t next = answeredIndex + 1;
  if (next >= p.size()) return;
  const auto mastery = [&model](const Planned& item) { return model.skill(item.skill).mastery; };
  const double missed = mastery(p[answeredIndex]);
  if (mastery(p[next]) > missed) return;

  // Of the later stronger problems, the first whose move leaves no skill
  // twice in a row; failing that, the first stronger one.
  std::size_t chosen = p.size();
  for (std::size_t j = next + 1; j < p.size(); ++j) {
    if (mastery(p[j]) <= missed) continue;
    if (chosen == p.size()) chosen = j;
    const bool gapJoins = j + 1 < p.size() && p[j - 1].skill == p[j + 1].skill;
    if (!gapJoins && !(p[j].skill == p[next].skill)) {
      chosen = j;
      break;
    }
  }
  if (chosen == p.size()) return;
  std::rotate(p.begin() + static_cast<std::ptrdiff_t>(next),
              p.begin() + static_cast<std::ptrdiff_t>(chosen),
              p.begin() + static_cast<std::ptrdiff_t>(chosen) + 1);
}

}  // namespace tavik::adaptive
