// SPDX-License-Identifier: GPL-3.0-or-later
#include "explain/reading.h"

namespace tavik::explain {

// Turns a whole, den and num triple into text, one form to be seen and one to be heard; a zero
// whole is left out only when a fraction follows, so (0, 4, 3) gives "3/4" but (0, 4, 0) gives
// "0".
std::string numberText(std::int64_t whole, std::int64_t den, std::int64_t num) {
  if (den == 0 || num == 0) return std::to_string(whole);
  std::string text;
  if (whole != 0) {
    text += std::to_string(whole);
    text += ' ';
  }
  text += std::to_string(num);
  text += '/';
  text += std::to_string(den);
  return text;
}

std::string numberReading(std::int64_t whole, std::int64_t den, std::int64_t num) {
  if (den == 0 || num == 0) return std::to_string(whole);
  std::string reading;
  if (whole != 0) {
    reading += std::to_string(whole);
    reading += "と";
  }
  reading += std::to_string(den);
  reading += "分の";
  reading += std::to_string(num);
  return reading;
}

}  // namespace tavik::explain
