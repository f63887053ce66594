// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "fractions/generator.h"

namespace tavik {

inline constexpr int kMaxCount = 1000;  // problems per set
inline constexpr int kMaxSets = 500;

// Where the answer pages go (--answers).
enum class AnswerPages {
  AfterEach,  // each answer page right after its problem page, as the print button has it
  AtEnd,      // all problem pages of all sets first, then all answer pages in the same order
  None,       // problem pages only
};

// What `tavik worksheet` is asked to make.
struct WorksheetJob {
  ProblemOptions options;
  int count = 10;  // problems per set
  int sets = 1;
  AnswerPages answers = AnswerPages::AfterEach;
  std::optional<std::uint64_t> seed;  // none: taken from the clock

  enum class Target { File, StandardOutput, Printer };
  Target target = Target::File;
  QString file;     // Target::File
  bool force = false;  // an existing file may be replaced
  QString printer;  // Target::Printer; empty: the default queue
};

struct WorksheetArguments {
  enum class Action { Run, Help, Usage };
  Action action = Action::Run;
  WorksheetJob job;
  // Action::Usage: the one line for standard error, without the program's
  // name in front.
  QString error;
};

// Reads the words after "worksheet". A bad value, an unknown option or a
// missing destination gives Action::Usage.
WorksheetArguments parseWorksheetArguments(const QStringList& words);

// The subcommand's options, in Japanese with English beside them.
QString worksheetHelpText();

// The kind that a --kind value names: a name as in the problem-kind group or
// its number 1 to 7.
std::optional<ProblemKind> kindFromArgument(const QString& value);

}  // namespace tavik
