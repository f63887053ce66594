// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of mistake patterns: its keys are kept in the record and the
// CSV, so they must stay unique, stable and in the order of PatternId.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "explain/explain.h"

namespace tavik::explain {
namespace {

// The keys as the record stores them, in the order of PatternId.
const char* const kKeys[] = {
    "across", "unscaled-numerators", "one-denominator-kept", "smaller-from-larger",
    "borrow-dropped-numerator", "borrow-ten", "borrow-kept-whole", "whole-minus-mixed",
    "carry-lost", "kept-denominator", "common-denominator-first", "inverted-factor",
    "not-inverted", "inverted-dividend", "divided-across", "parts-separately",
    "mixed-not-converted", "wrong-operation", "reciprocal", "reduced-by-subtracting",
    "one-part-divided", "slip",
};

TEST(Catalogue, EveryRowInTheOrderOfItsIdWithItsStableKey) {
  ASSERT_EQ(patterns().size(), std::size(kKeys));
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < patterns().size(); ++i) {
    const PatternInfo& row = patterns()[i];
    EXPECT_EQ(static_cast<std::size_t>(row.id), i);
    EXPECT_EQ(row.key, kKeys[i]);
    EXPECT_EQ(&patternInfo(row.id), &row);
    EXPECT_FALSE(row.name.empty()) << row.key;
    names.insert(row.name);
  }
  EXPECT_EQ(names.size(), patterns().size()) << "two patterns share a name";
}

TEST(Catalogue, KeysLeadBackToTheirPattern) {
  for (const PatternInfo& row : patterns()) {
    const auto id = patternFromKey(row.key);
    ASSERT_TRUE(id.has_value()) << row.key;
    EXPECT_EQ(*id, row.id);
  }
  for (const char* unknown : {"", "Across", "across ", "slips", "wrong_operation"}) {
    EXPECT_FALSE(patternFromKey(unknown).has_value()) << unknown;
  }
}

}  // namespace
}  // namespace tavik::explain
