// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavik {

// A whole text as a signed 32-bit integer, the way the platform converts
// typed numbers: leading spaces skipped, then an optional "+" or "-" and
// decimal digits, or (without a sign) one of "$", "x", "X", "0x", "0X" and
// hexadecimal digits read as 32 bits. Empty, any other character (a trailing
// blank, a tab, a full-width digit) or a value that does not fit: nullopt.
std::optional<std::int32_t> parseInteger(std::string_view text);

}  // namespace tavik
