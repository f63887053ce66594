// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "record/record_store.h"

class QIODevice;

namespace tavik {

// The record as CSV for a spreadsheet: UTF-8 with a byte-order mark, lines
// ended by CR LF, one header row. Spreadsheets guess a cell's type from its
// text, so every cell is written to be guessed right: times as local
// "yyyy-MM-dd HH:mm:ss", which they read as date-times that sort; each number
// of a fraction (whole part, numerator, denominator) as a plain number in a
// column of its own; and a fraction written for reading with the fraction
// slash U+2044 ("2⁄3"), which no spreadsheet takes for a date or a number.

// One text cell. Quoted when it holds a comma, a quote or a line break; a
// cell that a spreadsheet would take for a formula (it starts with =, +, -,
// @, a tab or a carriage return, or their full-width forms) is quoted with an
// apostrophe in front, so that it stays text.
QString csvText(const QString& value);
// A time in the local time zone, as spreadsheets read a date-time.
QString csvTime(qint64 msSinceEpoch);
// A problem and an answer as they are written by hand: "1 2/3 + 4/5", "3/4".
QString problemText(const Problem& problem, ProblemKind kind);
QString answerText(const Answer& answer);
// The same for a spreadsheet cell that must stay text: "1 2⁄3 + 4⁄5".
QString readingText(const QString& handWritten);
// How an answer came out, and a yes or a no, in the words the record shows
// (in the CSV and in a run's answers alike).
QString outcomeText(RecordedOutcome outcome);
QString yesNoText(bool yes);
// The Japanese names of a wrong answer's mistake patterns (their stable ids
// as kept), most likely first.
QString patternNames(const QStringList& patterns);

// Writes every run, one line each, in the order given.
bool writeRunsCsv(QIODevice& out, const std::vector<RunSummary>& runs);
// Writes every answer of every run in the store. The kind of each run comes
// from runs.
bool writeAnswersCsv(QIODevice& out, RecordStore& store, const std::vector<RunSummary>& runs);

}  // namespace tavik
