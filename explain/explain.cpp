// SPDX-License-Identifier: GPL-3.0-or-later
#include "explain/explain.h"

#include <algorithm>
#include <array>

namespace tavik::explain {
namespace {

// The catalogue: one row per pattern, in the order of PatternId, each with its
// stable key and its name for adults.
constexpr std::array kCatalogue{
    PatternInfo{PatternId::Across, "across", "分子どうし・分母どうしの計算"},
    PatternInfo{PatternId::UnscaledNumerators, "unscaled-numerators", "通分で分子をそのまま"},
    PatternInfo{PatternId::OneDenominatorKept, "one-denominator-kept", "分母の片方をそのまま"},
    PatternInfo{PatternId::SmallerFromLarger, "smaller-from-larger", "くり下げずに小さい分子から"},
    PatternInfo{PatternId::BorrowDroppedNumerator, "borrow-dropped-numerator",
                "くり下げで元の分子をわすれた"},
    PatternInfo{PatternId::BorrowTen, "borrow-ten", "くり下げで10をかりた"},
    PatternInfo{PatternId::BorrowKeptWhole, "borrow-kept-whole", "くり下げで整数部分をへらさない"},
    PatternInfo{PatternId::WholeMinusMixed, "whole-minus-mixed", "整数ひく帯分数で分数をそのまま"},
    PatternInfo{PatternId::CarryLost, "carry-lost", "くり上がりの1をわすれた"},
    PatternInfo{PatternId::KeptDenominator, "kept-denominator", "かけ算・わり算で分母をそのまま"},
    PatternInfo{PatternId::CommonDenominatorFirst, "common-denominator-first",
                "かけ算・わり算で通分した"},
    PatternInfo{PatternId::InvertedFactor, "inverted-factor", "かけ算で逆数にした"},
    PatternInfo{PatternId::NotInverted, "not-inverted", "わる数を逆数にしない"},
    PatternInfo{PatternId::InvertedDividend, "inverted-dividend", "わられる数を逆数にした"},
    PatternInfo{PatternId::DividedAcross, "divided-across", "分子どうし・分母どうしをわった"},
    PatternInfo{PatternId::PartsSeparately, "parts-separately", "整数部分と分数部分を別々に"},
    PatternInfo{PatternId::MixedNotConverted, "mixed-not-converted", "帯分数を仮分数になおしていない"},
    PatternInfo{PatternId::WrongOperation, "wrong-operation", "ちがう計算をした"},
    PatternInfo{PatternId::Reciprocal, "reciprocal", "分母と分子が逆"},
    PatternInfo{PatternId::ReducedBySubtracting, "reduced-by-subtracting", "約分で同じ数をひいた"},
    PatternInfo{PatternId::OnePartDivided, "one-part-divided", "約分で片方だけわった"},
    PatternInfo{PatternId::Slip, "slip", "うっかりミス"},
};

}  // namespace

std::span<const PatternInfo> patterns() { return kCatalogue; }

const PatternInfo& patternInfo(PatternId id) {
  return kCatalogue[static_cast<std::size_t>(id)];
}

std::optional<PatternId> patternFromKey(std::string_view key) {
  const auto* row = std::find_if(kCatalogue.begin(), kCatalogue.end(),
                                 [key](const PatternInfo& info) { return info.key == key; });
  if (row == kCatalogue.end()) return std::nullopt;
  return row->id;
}

}  // namespace tavik::explain
