// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// The arithmetic a kind asks for; reducing a fraction has no operator.
enum class Operator { Plus, Minus, Times, DividedBy, None };

constexpr Operator operatorOf(ProblemKind kind) {
  switch (kind) {
    case ProblemKind::SameDenAdd:
    case ProblemKind::DiffDenAdd: return Operator::Plus;
    case ProblemKind::SameDenSub:
    case ProblemKind::DiffDenSub: return Operator::Minus;
    case ProblemKind::Multiply: return Operator::Times;
    case ProblemKind::Divide: return Operator::DividedBy;
    case ProblemKind::Reduce: return Operator::None;
  }
  return Operator::None;
}

// A group index as a kind; anything out of range falls back to the first
// kind.
constexpr ProblemKind problemKindFromIndex(int index) {
  return index >= 0 && index < kProblemKindCount ? static_cast<ProblemKind>(index)
                                                 : ProblemKind::SameDenAdd;
}

struct ProblemOptions {
  ProblemKind kind = ProblemKind::SameDenAdd;
  int withWhole = 0;  // 1: operands carry whole-number parts (mixed numbers)
  int level = 0;      // 0 easy, 1 hard

  friend bool operator==(const ProblemOptions&, const ProblemOptions&) = default;
};

// One problem with its expected answer in normal form.
struct GeneratedProblem {
  Problem problem;
  Answer answer;
  Operator op = Operator::Plus;

  friend bool operator==(const GeneratedProblem&, const GeneratedProblem&) = default;
};

// Draws one random problem of the chosen kind from random. Seeding is the
// caller's: the practice seeds from the clock before every problem, a print
// run once for all its problems.
GeneratedProblem generateProblem(const ProblemOptions& options, Random& random);

// The problem of that kind with these operands, with its expected answer: a
// problem asked again is posed with the operands it had the first time.
GeneratedProblem problemOf(ProblemKind kind, const Problem& problem);

}  // namespace tavik
