// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "adaptive/bkt.h"
#include "adaptive/bands.h"
#include "adaptive/observation.h"
#include "adaptive/skill.h"
#include "explain/explain.h"
#include "fractions/records.h"

namespace tavik::adaptive {

// What the record says about one skill.
struct SkillState {
  bool tried = false;
  double mastery = BktParameters{}.prior;
  int observations = 0;
  int firstTryRight = 0;
  std::int64_t lastPractised = 0;  // the last observation's time; 0 when never

  friend bool operator==(const SkillState&, const SkillState&) = default;
};

// A missed problem in the Leitner boxes.
struct ReviewItem {
  Skill skill;
  Problem problem;
  int box = 1;  // 1 … 5
  std::int64_t lastAsked = 0;

  friend bool operator==(const ReviewItem&, const ReviewItem&) = default;
};

inline constexpr std::array<int, 5> kBoxIntervalDays = {1, 3, 7, 14, 30};

// lastAsked + 1, 3, 7, 14 or 30 days, by box.
std::int64_t dueAt(const ReviewItem& item);
bool isDue(const ReviewItem& item, std::int64_t now);

// A mistake pattern seen at least twice among the learner's last answers
// (kReturningWindow), and the skill of its last answer.
inline constexpr int kReturningWindow = 50;
inline constexpr int kReturningAtLeast = 2;
struct ReturningPattern {
  explain::PatternId pattern = explain::PatternId::Slip;
  Skill skill;
  friend bool operator==(const ReturningPattern&, const ReturningPattern&) = default;
};

// The whole model as a fold over observations, so the record can keep it up
// to date one answer at a time and a test can replay any history.
class Model {
 public:
  Model() : Model(BktParameters{}) {}
  explicit Model(const BktParameters& parameters);
  // A model restored from kept state (the record's derived tables).
  Model(const std::array<SkillState, kSkillCount>& skills, std::vector<ReviewItem> reviews,
        const BktParameters& parameters = {});

  void apply(const Observation& observation);

  const std::array<SkillState, kSkillCount>& skills() const { return skills_; }
  const SkillState& skill(Skill s) const;
  // The missed problems still in a box; retired ones are removed.
  const std::vector<ReviewItem>& reviews() const { return reviews_; }
  const BktParameters& parameters() const { return parameters_; }
  bool empty() const;  // no observation at all

  // The mistake patterns that came back in the learner's last answers, each
  // with the skill it last came with: a にがて run poses problems on which
  // they give a wrong answer. Not part of the fold: the record reads them.
  const std::vector<ReturningPattern>& returningPatterns() const { return returningPatterns_; }
  void setReturningPatterns(std::vector<ReturningPattern> patterns) {
    returningPatterns_ = std::move(patterns);
  }

 private:
  struct ProblemKey {
    int skill;
    Problem problem;
    friend bool operator==(const ProblemKey&, const ProblemKey&) = default;
  };
  struct ProblemKeyHash {
    std::size_t operator()(const ProblemKey& key) const;
  };
  void applyReview(const Observation& observation);
  void removeReview(std::size_t index);

  BktParameters parameters_;
  std::array<SkillState, kSkillCount> skills_{};
  std::vector<ReviewItem> reviews_;
  std::unordered_map<ProblemKey, std::size_t, ProblemKeyHash> reviewIndex_;
  std::vector<ReturningPattern> returningPatterns_;
};

Model modelOf(std::span<const Observation> observations, const BktParameters& parameters = {});

// The problems of each skill due at now.
std::array<int, kSkillCount> dueCounts(const Model& model, std::int64_t now);

// The band of a skill by its estimated mastery (see bands.h).
Band bandOf(const SkillState& state, const BktParameters& parameters = {});

}  // namespace tavik::adaptive
