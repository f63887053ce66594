// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace tavik {

// A child's record as handed to the teacher: a consistent snapshot of the
// record file (never the live file, which a stick or a network share would
// corrupt), with a small table export_info that says whose it is, from which
// computer, when and of which layout.
inline constexpr const char* kRecordFileSuffix = ".tavikrecord";

// The rows of export_info (key, value), one table for the writer and the reader.
struct ExportInfo {
  QString childId;
  QString childName;
  QString computerId;
  qint64 exportedAt = 0;  // ms since the epoch, UTC
  int schemaVersion = 0;
};

// Why an export failed.
struct ExportFailure {
  enum class Kind { NoRecord, Source, Target } kind = Kind::Source;
  QString detail;  // SQLite's own words
  // The errno SQLite's result stands for, when it names one: a full disk
  // (ENOSPC), an I/O error such as a stick pulled out (EIO), a read-only
  // file system (EROFS); 0 otherwise.
  int systemError = 0;
};

// Writes the snapshot of the record at recordPath into target, which must be
// missing or an empty file (a staged file beside the destination: the caller
// flushes it and renames it into place). The snapshot is taken with SQLite's
// VACUUM INTO, so answers another program commits meanwhile are either in it
// whole or not at all. Nothing on success.
std::optional<ExportFailure> exportRecord(const QString& recordPath, const QString& childId,
                                          const QString& childName, const QString& computerId,
                                          qint64 now, const QString& target);

// The export_info of a handed-in file; nothing when it has none (a record
// file as the practice writes it) or cannot be read.
std::optional<ExportInfo> readExportInfo(const QString& path);

// A file name for the snapshot, safe on FAT32 and exFAT sticks:
// "<name>-<yyyy-mm-dd>.tavikrecord". Characters those file systems refuse
// and control characters become "_", a name that ends in a dot or a space,
// one that Windows keeps for a device (CON, COM1 ...) or a long one is
// shortened, and then the first letters of the child's id follow the name so
// that two children's files stay apart (always so with withId, for a name
// another child's file already has).
QString exportFileName(const QString& childName, const QString& childId, const QString& day,
                       bool withId = false);

// A random id kept in a file (one line): read when it is there, else made
// and written. Nothing when it can neither be read nor written.
std::optional<QString> keptId(const QString& path);

}  // namespace tavik
