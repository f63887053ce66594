// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "record/record_store.h"

class QIODevice;

namespace tavik {

// The record as CSV for a spreadsheet: UTF-8 with a byte-order mark, lines
// ended by CR LF, one header row, times in ISO 8601 with the local offset.

// One text cell. Quoted when it holds a comma, a quote or a line break; a
// cell that a spreadsheet would take for a formula (it starts with =, +, -,
// @, a tab or a carriage return, or their full-width forms) is quoted with an
// apostrophe in front, so that it stays text.
QString csvText(const QString& value);
// A time as ISO 8601 in the local time zone, with its offset.
QString isoTime(qint64 msSinceEpoch);
// A problem and an answer as they are written by hand: "1 2/3 + 4/5", "3/4".
QString problemText(const Problem& problem, ProblemKind kind);
QString answerText(const Answer& answer);

// Writes every run, one line each, in the order given.
bool writeRunsCsv(QIODevice& out, const std::vector<RunSummary>& runs);
// Writes every answer of every run in the store. The kind of each run comes
// from runs.
bool writeAnswersCsv(QIODevice& out, RecordStore& store, const std::vector<RunSummary>& runs);

}  // namespace tavik
