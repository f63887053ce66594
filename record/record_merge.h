// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace tavik {

// How much a record holds, for the list of children.
struct RecordCounts {
  qint64 answers = 0;  // every judged or revealed answer, second tries included
  std::optional<qint64> lastAnsweredAt;  // ms since the epoch, UTC
};

// Read without changing the file; a missing file is an empty record. Nothing
// when it cannot be read, with SQLite's words in detail.
std::optional<RecordCounts> countRecord(const QString& path, QString* detail = nullptr);

struct MergeOutcome {
  bool ok = false;
  qint64 answersAdded = 0;
  QString faultFile;  // the file that stopped it
  QString detail;     // SQLite's words
};

// Joins the answers (and their runs) of the record at from into the record
// at into, each answer once, known by its uid: an answer already in into is
// not added again, so that joining twice changes nothing the second time.
// Everything is written in one transaction on into, with from attached
// read-only: a program killed in the middle leaves both records as they
// were. The answers are then in the order they were given, and into's
// derived tables (mastery, review boxes) are folded afresh from them.
// Both files are first brought to the current layout.
MergeOutcome mergeRecords(const QString& from, const QString& into);

}  // namespace tavik
