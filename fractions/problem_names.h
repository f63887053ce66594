// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

#include "fractions/generator.h"

namespace tavik {

// The names of the seven kinds of problem (UTF-8), in the order of
// ProblemKind: the window's kind group, the record, its CSV and the command
// line all show these.
inline constexpr std::array<std::string_view, kProblemKindCount> kKindNames = {
    "同分母たし算", "同分母ひき算", "異分母たし算", "異分母ひき算", "かけ算", "わり算", "約分"};

// The items of the whole-part and level groups.
inline constexpr std::string_view kWithoutWhole = "整数部分なし";
inline constexpr std::string_view kWithWhole = "整数部分あり";
inline constexpr std::string_view kEasy = "やさしい";
inline constexpr std::string_view kHard = "むずかしい";

constexpr std::string_view kindName(ProblemKind kind) {
  return kKindNames[static_cast<std::size_t>(kind)];
}

}  // namespace tavik
