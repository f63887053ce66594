#pragma once

#include <array>
#include <string_view>

#include "random.h"
#include "records.h"

namespace tavik {

// The seven kinds of problem, in the order of the problem-kind radio group.
enum class ProblemKind : int {
  SameDenAdd = 0,
  SameDenSub = 1,
  DiffDenAdd = 2,
  DiffDenSub = 3,
  Multiply = 4,
  Divide = 5,
  Reduce = 6,
};

inline constexpr int kProblemKindCount = 7;

// The radio-group item and the operator sign of each kind (UTF-8).
inline constexpr std::array<std::string_view, kProblemKindCount> kRadioItems = {
    "同分母たし算", "同分母ひき算", "異分母たし算", "異分母ひき算", "かけ算", "わり算", "約分"};
inline constexpr std::array<std::string_view, kProblemKindCount> kOperatorSigns = {
    "＋", "－", "＋", "－", "×", "÷", ""};

constexpr std::string_view OperatorSignOf(ProblemKind kind) {
  return kOperatorSigns[static_cast<std::size_t>(kind)];
}
constexpr std::string_view RadioItemOf(ProblemKind kind) {
  return kRadioItems[static_cast<std::size_t>(kind)];
}

// A radio-group index as a kind; anything out of range falls back to the
// first kind.
constexpr ProblemKind ProblemKindFromIndex(int index) {
  return index >= 0 && index < kProblemKindCount ? static_cast<ProblemKind>(index)
                                                 : ProblemKind::SameDenAdd;
}

struct ProblemOptions {
  ProblemKind Kind = ProblemKind::SameDenAdd;
  int WithWhole = 0;  // 1: operands carry whole-number parts (mixed numbers)
  int Level = 0;      // 0 easy, 1 hard
};

// The shared records that one generation overwrites.
struct FractionRecords {
  Problem problem;
  Answer answer;
  Entry entry;
  std::string_view operatorSign;  // one of kOperatorSigns
};

// Draws one random problem of the chosen kind and stores it with its expected
// answer (in normal form) and operator sign; clears the entry. Interactive
// problems (printing false) re-seed the generator from the clock first; a
// print run seeds once and then generates all its problems from that seed.
void GenerateProblem(FractionRecords& records, const ProblemOptions& options, bool printing,
                     Random& random, const Clock& clock);

}  // namespace tavik
