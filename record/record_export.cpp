// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/record_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <atomic>
#include <cerrno>
#include <string_view>

#include "record/sqlite_reader.h"

namespace tavik {
namespace {

const QString kDriver = QStringLiteral("QSQLITE");

// SQLite's primary result codes that stand for a system error.
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteIoErr = 10;
constexpr int kSqliteFull = 13;

int systemErrorOf(const QSqlError& error) {
  bool ok = false;
  const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
  if (!ok) return 0;
  switch (code) {
    case kSqliteFull: return ENOSPC;
    case kSqliteIoErr: return EIO;
    case kSqliteReadOnly: return EROFS;
    default: return 0;
  }
}

ExportFailure targetFailure(const QSqlError& error) {
  return ExportFailure{ExportFailure::Kind::Target, error.text(), systemErrorOf(error)};
}

// One connection for the length of a call; removed when it goes.
class Connection {
 public:
  Connection(const QString& path, const QString& options) {
    static std::atomic<int> count{0};
    name_ = QStringLiteral("tavik-export-%1").arg(++count);
    QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, name_);
    db.setDatabaseName(path);
    db.setConnectOptions(options);
    open_ = db.open();
    if (!open_) error_ = db.lastError();
  }
  ~Connection() {
    {
      QSqlDatabase db = QSqlDatabase::database(name_, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(name_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool isOpen() const { return open_; }
  const QSqlError& error() const { return error_; }
  QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

  bool exec(const QString& sql) {
    QSqlQuery query(db());
    if (query.exec(sql)) return true;
    error_ = query.lastError();
    return false;
  }

 private:
  QString name_;
  QSqlError error_;
  bool open_ = false;
};

// Characters FAT32 and exFAT refuse in a name.
bool refusedOnSticks(QChar c) {
  return c.unicode() < 0x20 || c == QLatin1Char('"') || c == QLatin1Char('*') ||
         c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char('<') ||
         c == QLatin1Char('>') || c == QLatin1Char('?') || c == QLatin1Char('\\') ||
         c == QLatin1Char('|') || c.unicode() == 0x7F;
}

bool deviceName(const QString& name) {
  static const QStringList kDevices = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                       QStringLiteral("AUX"), QStringLiteral("NUL")};
  const QString upper = name.section(QLatin1Char('.'), 0, 0).toUpper();
  if (kDevices.contains(upper)) return true;
  return upper.size() == 4 && (upper.startsWith(QLatin1String("COM")) || upper.startsWith(QLatin1String("LPT"))) &&
         upper.at(3).isDigit();
}

// Names longer than this many UTF-16 units are cut: FAT32 and exFAT allow
// 255, and the date, the id and the suffix need their place.
constexpr int kNameLength = 40;
constexpr int kIdLetters = 8;

}  // namespace

QString exportFileName(const QString& childName, const QString& childId, const QString& day,
                       bool withId) {
  QString name;
  bool changed = withId;
  for (QChar c : childName.trimmed()) {
    if (refusedOnSticks(c)) {
      name += QLatin1Char('_');
      changed = true;
    } else {
      name += c;
    }
  }
  // Windows drops trailing dots and spaces; a name that starts with a dot is
  // hidden.
  while (!name.isEmpty() && (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))) {
    name.chop(1);
    changed = true;
  }
  while (name.startsWith(QLatin1Char('.'))) {
    name.remove(0, 1);
    changed = true;
  }
  if (name.size() > kNameLength) {
    name.truncate(kNameLength);
    // Never half a surrogate pair.
    if (name.back().isHighSurrogate()) name.chop(1);
    changed = true;
  }
  if (name.isEmpty() || deviceName(name)) changed = true;
  if (changed) {
    QString id;
    for (QChar c : childId) {
      if (c.isLetterOrNumber() && c.unicode() < 0x80) id += c;
      if (id.size() == kIdLetters) break;
    }
    name = name.isEmpty() ? id : name + QLatin1Char('-') + id;
  }
  return name + QLatin1Char('-') + day + QString::fromLatin1(kRecordFileSuffix);
}

std::optional<ExportFailure> exportRecord(const QString& recordPath, const QString& childId,
                                          const QString& childName, const QString& computerId,
                                          qint64 now, const QString& target) {
  if (!QFileInfo::exists(recordPath) || QFileInfo(recordPath).size() == 0) {
    return ExportFailure{ExportFailure::Kind::NoRecord, recordPath};
  }
  int version = 0;
  {
    // Read-write, so that SQLite can make the side files of a WAL file that
    // no program has open; nothing is written to the record.
    Connection source(recordPath, QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!source.isOpen()) return ExportFailure{ExportFailure::Kind::Source, source.error().text()};
    QSqlQuery query(source.db());
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
      return ExportFailure{ExportFailure::Kind::Source, query.lastError().text()};
    }
    version = query.value(0).toInt();
    query.finish();
    QString quoted = target;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (!source.exec(QStringLiteral("VACUUM INTO '%1'").arg(quoted))) {
      // Whose fault: a target that cannot be written says so in its words.
      return targetFailure(source.error());
    }
  }
  Connection copy(target, QString());
  if (!copy.isOpen()) return targetFailure(copy.error());
  // The snapshot is one file: no WAL beside it on the stick.
  bool ok = copy.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) &&
            copy.exec(QStringLiteral("BEGIN")) &&
            copy.exec(QStringLiteral(
                "CREATE TABLE export_info (key TEXT PRIMARY KEY, value TEXT NOT NULL)"));
  if (ok) {
    QSqlQuery insert(copy.db());
    insert.prepare(QStringLiteral("INSERT INTO export_info (key, value) VALUES (?, ?)"));
    const std::pair<const char*, QString> rows[] = {
        {"child_id", childId},
        {"child_name", childName},
        {"computer_id", computerId},
        {"exported_at", QString::number(now)},
        {"schema_version", QString::number(version)},
    };
    for (const auto& [key, value] : rows) {
      insert.bindValue(0, QString::fromLatin1(key));
      insert.bindValue(1, value);
      if (!insert.exec()) {
        copy.exec(QStringLiteral("ROLLBACK"));
        return targetFailure(insert.lastError());
      }
    }
    ok = copy.exec(QStringLiteral("COMMIT"));
  }
  if (!ok) return targetFailure(copy.error());
  return std::nullopt;
}

std::optional<ExportInfo> readExportInfo(const QString& path) {
  // Through SQLite's own interface, not Qt SQL: the class report reads its
  // files on several threads at once, and Qt's list of connections is not
  // made to be changed from several threads.
  SqliteReader file(path);
  if (!file.isOpen()) return std::nullopt;
  SqliteReader::Rows rows(file, "SELECT key, value FROM export_info");
  if (!rows.isValid()) return std::nullopt;
  ExportInfo info;
  while (rows.next()) {
    const std::string_view key = rows.text(0);
    const QString value = rows.string(1);
    if (key == "child_id") info.childId = value;
    else if (key == "child_name") info.childName = value;
    else if (key == "computer_id") info.computerId = value;
    else if (key == "exported_at") info.exportedAt = value.toLongLong();
    else if (key == "schema_version") info.schemaVersion = value.toInt();
  }
  if (file.errorCode() != 0 || info.childId.isEmpty()) return std::nullopt;
  return info;
}

std::optional<QString> keptId(const QString& path) {
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) {
    const QString id = QString::fromUtf8(file.readLine(256)).trimmed();
    if (!id.isEmpty()) return id;
  }
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return std::nullopt;
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(id.toUtf8() + '\n') < 0 || !out.commit())
    return std::nullopt;
  return id;
}

}  // namespace tavik
