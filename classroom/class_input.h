// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <string>
#include <string_view>
#include <vector>

#include "fractions/generator.h"
#include "fractions/records.h"
#include "record/record_store.h"

namespace tavik::classroom {

// An answer's id as 128 bits: the record's uid (a UUID) read as a number,
// or for a record of a layout before ids two independent 64-bit hashes of
// what the answer is (the same in every copy of it). Kept without a string
// of its own: a class has hundreds of thousands of answers.
struct AnswerId {
  quint64 high = 0;
  quint64 low = 0;
  friend bool operator==(const AnswerId&, const AnswerId&) = default;
};
struct AnswerIdHash {
  std::size_t operator()(const AnswerId& id) const { return static_cast<std::size_t>(id.high ^ (id.low * 0x9E3779B97F4A7C15ULL)); }
};
AnswerId answerIdOf(std::string_view text);

// One answer of a child as the class report reads it.
struct ClassAnswer {
  AnswerId uid;
  qint64 runKey = 0;  // the run, numbered per child
  int problemNo = 0;
  ProblemOptions options;
  Problem problem;
  Answer expected;
  QString typedWhole, typedNumerator, typedDenominator;
  RecordedOutcome outcome = RecordedOutcome::Wrong;
  bool firstTry = false;
  bool revealed = false;
  qint64 at = 0;  // ms since the epoch, UTC
  // The mistake patterns' stable ids, most likely first.
  std::vector<std::string> patterns;
};

// A handed-in file that could not be read, and why (Japanese and English).
struct FileFault {
  QString path;
  QString why;
};

// A child, from all the files with their id: answers counted once each, in
// the order they were given.
struct ChildRecord {
  QString id;
  QString name;
  qint64 exportedAt = 0;  // of the newest file: its name wins
  QStringList files;
  std::vector<ClassAnswer> answers;
};

struct ClassInput {
  std::vector<ChildRecord> children;
  std::vector<FileFault> faults;
  int filesRead = 0;
};

// The files given: a folder stands for its *.tavikrecord files (not its
// subfolders). A folder without any is a fault of its own.
QStringList expandClassPaths(const QStringList& given, std::vector<FileFault>& faults);

// Reads every file: the same child (by id) from several files or computers
// is one child, each answer (by its id) counted once. A file that is not a
// record, is damaged or of a newer layout is a fault; the rest are read.
ClassInput readClass(const QStringList& files);

}  // namespace tavik::classroom
