// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/answer_patterns.h"

#include <string>

#include "practice/read_integer.h"

namespace tavik {
namespace {

QString q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::int32_t> readBox(const QString& text) {
  if (text.isEmpty()) return 0;
  const std::string bytes = text.toStdString();
  return parseInteger(bytes);
}

}  // namespace

std::optional<Entry> readTypedBoxes(const QString& whole, const QString& denominator,
                                    const QString& numerator) {
  const std::optional<std::int32_t> w = readBox(whole);
  const std::optional<std::int32_t> d = readBox(denominator);
  const std::optional<std::int32_t> n = readBox(numerator);
  if (!w || !d || !n) return std::nullopt;
  return Entry{*w, *d, *n};
}

std::vector<explain::Match> answerMatches(ProblemKind kind, const Problem& problem,
                                          const QString& whole, const QString& denominator,
                                          const QString& numerator) {
  const std::optional<Entry> typed = readTypedBoxes(whole, denominator, numerator);
  if (!typed) return {};
  return explain::diagnose(kind, problem, *typed);
}

QStringList answerPatterns(ProblemKind kind, const Problem& problem, const QString& whole,
                           const QString& denominator, const QString& numerator) {
  QStringList keys;
  for (const explain::Match& match : answerMatches(kind, problem, whole, denominator, numerator)) {
    const QString key = patternKey(match.id);
    // One pattern may fit in more than one way (wrong-operation by two
    // operations): kept once.
    if (!keys.contains(key)) keys << key;
  }
  return keys;
}

QString patternKey(explain::PatternId id) { return q(explain::patternInfo(id).key); }

std::optional<explain::PatternId> patternOfKey(const QString& key) {
  const std::string bytes = key.toStdString();
  return explain::patternFromKey(bytes);
}

QString patternName(const QString& key) {
  const std::optional<explain::PatternId> id = patternOfKey(key);
  return id ? q(explain::patternInfo(*id).name) : key;
}

}  // namespace tavik
