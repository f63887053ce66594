// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// Numbers in the explanations, as the screen shows them and as a screen
// reader reads them: the denominator first, as Japanese reads fractions.
namespace tavik::explain {

// "3/4", "1 3/4"; without a fraction part (den 0 or num 0) the whole number
// alone, "2" or "0".
std::string numberText(std::int64_t whole, std::int64_t den, std::int64_t num);

// "4分の3", "1と4分の3"; without a fraction part the whole number alone.
std::string numberReading(std::int64_t whole, std::int64_t den, std::int64_t num);

}  // namespace tavik::explain
