// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/record_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <sys/stat.h>
#include <unistd.h>

namespace tavik {
namespace {

// SQLite's primary result codes that say more than "it failed".
constexpr int kSqlitePerm = 3;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADb = 26;

// How many more busy timeouts a new file waits for another program laying it out.
constexpr int kFreshRetries = 4;

const QString kDriver = QStringLiteral("QSQLITE");

bool fileId(const QString& path, quint64& device, quint64& inode);

// The files SQLite keeps beside the record while it is open in WAL mode.
const QString kSideSuffixes[] = {QStringLiteral("-wal"), QStringLiteral("-shm")};

// Unique in the process, also between the program and the record window's
// module, which has a copy of this code of its own.
QString connectionNameFor(const void* store) {
  return QStringLiteral("tavik-record-%1").arg(reinterpret_cast<quintptr>(store), 0, 16);
}

RecordFault faultOf(const QSqlError& error) {
  bool ok = false;
  const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
  if (!ok) return RecordFault::Other;
  switch (code) {
    case kSqliteBusy:
    case kSqliteLocked: return RecordFault::Locked;
    case kSqliteFull: return RecordFault::DiskFull;
    case kSqliteCorrupt:
    case kSqliteNotADb: return RecordFault::Damaged;
    case kSqlitePerm:
    case kSqliteReadOnly:
    case kSqliteCantOpen: return RecordFault::CannotWrite;
    default: return RecordFault::Other;
  }
}

const char* outcomeName(RecordedOutcome outcome) {
  switch (outcome) {
    case RecordedOutcome::Correct: return "correct";
    case RecordedOutcome::Simplify: return "simplify";
    case RecordedOutcome::Wrong: return "wrong";
    case RecordedOutcome::Revealed: return "revealed";
  }
  return "wrong";
}

RecordedOutcome outcomeFrom(const QString& name) {
  if (name == QLatin1String("correct")) return RecordedOutcome::Correct;
  if (name == QLatin1String("simplify")) return RecordedOutcome::Simplify;
  if (name == QLatin1String("revealed")) return RecordedOutcome::Revealed;
  return RecordedOutcome::Wrong;
}

// SQLite keeps an empty text apart from NULL; the boxes are never NULL.
QString text(const QString& value) { return value.isNull() ? QStringLiteral("") : value; }

ProblemOptions optionsFrom(int kind, int withWhole, int level) {
  return {problemKindFromIndex(kind), withWhole != 0 ? 1 : 0, level != 0 ? 1 : 0};
}

// The layout of version 1: the runs, and the answers of each run, found by
// run through an index so that a run's answers are read without a scan.
// problems_done is kept as answers come in, so that the record window reads
// a run without touching its answers.
const char* const kSchemaV1[] = {
    "CREATE TABLE IF NOT EXISTS runs ("
    " id INTEGER PRIMARY KEY,"
    " started_at INTEGER NOT NULL,"  // ms since the epoch, UTC
    " kind INTEGER NOT NULL,"        // index of the kind group
    " with_whole INTEGER NOT NULL,"  // 0 or 1
    " level INTEGER NOT NULL,"       // 0 easy, 1 hard
    " problem_limit INTEGER NOT NULL,"
    " continued INTEGER NOT NULL DEFAULT 0,"
    " problems_done INTEGER NOT NULL DEFAULT 0,"
    " ended_at INTEGER,"
    " score INTEGER)",
    "CREATE TABLE IF NOT EXISTS answers ("
    " id INTEGER PRIMARY KEY,"
    " run_id INTEGER NOT NULL REFERENCES runs(id),"
    " problem_no INTEGER NOT NULL,"
    " whole1 INTEGER NOT NULL, den1 INTEGER NOT NULL, num1 INTEGER NOT NULL,"
    " whole2 INTEGER NOT NULL, den2 INTEGER NOT NULL, num2 INTEGER NOT NULL,"
    " expected_whole INTEGER NOT NULL, expected_den INTEGER NOT NULL,"
    " expected_num INTEGER NOT NULL,"
    " typed_whole TEXT NOT NULL, typed_denominator TEXT NOT NULL,"
    " typed_numerator TEXT NOT NULL,"
    " outcome TEXT NOT NULL,"  // correct, simplify, wrong or revealed
    " first_try INTEGER NOT NULL,"
    " revealed INTEGER NOT NULL,"  // the expected answer was on display
    " answered_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS answers_by_run ON answers(run_id)",
    "CREATE INDEX IF NOT EXISTS runs_by_start ON runs(started_at)",
};

}  // namespace

struct RecordStore::Statements {
  explicit Statements(const QSqlDatabase& db)
      : begin(db), commit(db), rollback(db), insertRun(db), insertAnswer(db), markDone(db),
        endRun(db) {}
  QSqlQuery begin, commit, rollback, insertRun, insertAnswer, markDone, endRun;
};

RecordStore::RecordStore() : connectionName_(connectionNameFor(this)) {}

RecordStore::~RecordStore() { close(); }

void RecordStore::close() {
  statements_.reset();
  if (QSqlDatabase::contains(connectionName_)) {
    {
      QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
  }
}

void RecordStore::closeUnlessDamaged() {
  // The last connection to close folds the -wal into the file and deletes
  // it. A damaged file stays open until it is set aside (setAsideAndClose),
  // so that its -wal, with the last answers committed, goes aside whole.
  if (fault_ != RecordFault::Damaged) close();
}

std::optional<QString> RecordStore::setAsideAndClose(qint64 now) {
  statements_.reset();
  std::optional<QString> aside = setAside(path_, now);
  close();
  return aside;
}

bool RecordStore::isOpen() const {
  return QSqlDatabase::contains(connectionName_) &&
         QSqlDatabase::database(connectionName_, false).isOpen();
}

bool RecordStore::fail(RecordFault fault, const QString& detail) {
  fault_ = fault;
  faultDetail_ = detail;
  return false;
}

bool RecordStore::failFrom(const QSqlQuery& query) {
  const QSqlError error = query.lastError();
  return fail(faultOf(error), error.text());
}

bool RecordStore::exec(QSqlQuery& query) {
  if (query.exec()) return true;
  failFrom(query);
  return false;
}

bool RecordStore::exec(const QString& sql) {
  QSqlQuery query(QSqlDatabase::database(connectionName_, false));
  if (!query.exec(sql)) return failFrom(query);
  return true;
}

bool RecordStore::openConnection(const QString& path, bool readOnly) {
  close();
  path_ = path;
  fault_ = RecordFault::None;
  faultDetail_.clear();
  blockingFile_.clear();
  blockedByOthers_ = false;
  if (!QSqlDatabase::isDriverAvailable(kDriver)) {
    return fail(RecordFault::Other, QStringLiteral("Qt SQL driver QSQLITE not available"));
  }
  QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, connectionName_);
  db.setDatabaseName(path);
  QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
  if (readOnly) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
  db.setConnectOptions(options);
  if (!db.open()) {
    const QSqlError error = db.lastError();
    fail(faultOf(error), error.text());
    close();
    return false;
  }
  return true;
}

// SQLite gives the side files the permissions of the record file. A record
// file made read-only therefore leaves a read-only -shm behind, and SQLite
// then keeps the file read-only even once the record file is writable again.
// So a read-only record file is not handed to SQLite for writing at all, and
// side files of ours that are read-only are made writable like the file.
bool RecordStore::checkFilesWritable(const QString& path) {
  const QFileInfo info(path);
  const auto blockedBy = [this](const QString& file, const QString& detail, bool others) {
    blockingFile_ = file;
    blockedByOthers_ = others;
    return fail(RecordFault::CannotWrite, detail);
  };
  if (info.exists() && !info.isWritable()) {
    return blockedBy(path, QStringLiteral("%1 is read-only").arg(path), false);
  }
  for (const QString& suffix : kSideSuffixes) {
    const QString side = path + suffix;
    const QFileInfo sideInfo(side);
    if (!sideInfo.exists() || sideInfo.isWritable()) continue;
    if (sideInfo.ownerId() != ::geteuid()) {
      return blockedBy(side,
                       QStringLiteral("%1 is read-only and belongs to user %2")
                           .arg(side, sideInfo.owner().isEmpty()
                                          ? QString::number(sideInfo.ownerId())
                                          : sideInfo.owner()),
                       true);
    }
    QFile file(side);
    if (!file.setPermissions(file.permissions() | QFileDevice::ReadOwner |
                             QFileDevice::WriteOwner)) {
      return blockedBy(side, QStringLiteral("%1: %2").arg(side, file.errorString()), false);
    }
  }
  return true;
}

bool RecordStore::open(const QString& path) {
  const QFileInfo info(path);
  blockingFile_.clear();
  blockedByOthers_ = false;
  if (!QDir().mkpath(info.absolutePath())) {
    return fail(RecordFault::CannotWrite, QStringLiteral("cannot create ") + info.absolutePath());
  }
  if (!checkFilesWritable(path)) {
    close();
    path_ = path;
    return false;
  }
  const bool fresh = !info.exists() || info.size() == 0;
  if (!openConnection(path, false)) return false;
  // A file of a later version is left exactly as it is.
  const std::optional<int> version = userVersion();
  if (!version || *version > kSchemaVersion) {
    if (version) fail(RecordFault::TooNew, QStringLiteral("user_version %1").arg(*version));
    closeUnlessDamaged();
    return false;
  }
  // WAL: a commit appends to the journal and another program's readers are
  // not in the way. NORMAL synchronisation does not wait for the disk at each
  // commit; what is committed survives the program being killed, and only a
  // power cut could lose the last answers.
  const auto setUp = [this] {
    return exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
           exec(QStringLiteral("PRAGMA synchronous=NORMAL")) &&
           exec(QStringLiteral("PRAGMA foreign_keys=ON")) && migrate();
  };
  bool ready = setUp();
  // Two programs creating the file in the same instant: one switches it to
  // WAL and lays it out while the other waits. The wait may outlast one
  // busy timeout on a loaded machine, and a new file is worth a few more
  // rather than an error box.
  for (int retry = 0; !ready && fresh && fault_ == RecordFault::Locked && retry < kFreshRetries;
       ++retry) {
    ready = setUp();
  }
  if (!ready) {
    closeUnlessDamaged();
    return false;
  }
  QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
  statements_ = std::make_unique<Statements>(db);
  Statements& s = *statements_;
  const bool prepared =
      s.begin.prepare(QStringLiteral("BEGIN IMMEDIATE")) &&
      s.commit.prepare(QStringLiteral("COMMIT")) &&
      s.rollback.prepare(QStringLiteral("ROLLBACK")) &&
      s.insertRun.prepare(QStringLiteral(
          "INSERT INTO runs (started_at, kind, with_whole, level, problem_limit, continued)"
          " VALUES (?, ?, ?, ?, ?, ?)")) &&
      s.insertAnswer.prepare(QStringLiteral(
          "INSERT INTO answers (run_id, problem_no, whole1, den1, num1, whole2, den2, num2,"
          " expected_whole, expected_den, expected_num, typed_whole, typed_denominator,"
          " typed_numerator, outcome, first_try, revealed, answered_at)"
          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")) &&
      s.markDone.prepare(QStringLiteral(
          "UPDATE runs SET problems_done = max(problems_done, ?) WHERE id = ?")) &&
      s.endRun.prepare(QStringLiteral("UPDATE runs SET ended_at = ?, score = ? WHERE id = ?"));
  if (!prepared) {
    const QSqlError error = db.lastError();
    fail(RecordFault::Other, error.text());
    close();
    return false;
  }
  if (!fileId(path, device_, inode_)) device_ = inode_ = 0;
  return true;
}

bool RecordStore::openForReading(const QString& path) {
  if (!QFileInfo::exists(path)) {
    close();
    path_ = path;
    fault_ = RecordFault::None;
    return true;  // nothing recorded yet
  }
  if (!openConnection(path, true)) return false;
  const std::optional<int> version = userVersion();
  if (!version) {
    close();
    return false;
  }
  const int found = *version;
  if (found > kSchemaVersion) {
    close();
    return fail(RecordFault::TooNew, QStringLiteral("user_version %1").arg(found));
  }
  if (found < 1) close();  // an empty file: nothing recorded yet
  return true;
}

std::optional<int> RecordStore::userVersion() {
  QSqlQuery query(QSqlDatabase::database(connectionName_, false));
  if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
    failFrom(query);
    return std::nullopt;
  }
  const int version = query.value(0).toInt();
  query.finish();
  return version;
}

bool RecordStore::migrate() {
  // The whole step is one transaction: another program opening the file at
  // the same moment waits and then finds the layout complete.
  if (!exec(QStringLiteral("BEGIN IMMEDIATE"))) return false;
  const std::optional<int> version = userVersion();
  if (!version) {
    const RecordFault fault = fault_;
    const QString detail = faultDetail_;
    exec(QStringLiteral("ROLLBACK"));
    return fail(fault, detail);
  }
  const int found = *version;
  if (found > kSchemaVersion) {
    exec(QStringLiteral("ROLLBACK"));
    return fail(RecordFault::TooNew, QStringLiteral("user_version %1").arg(found));
  }
  bool ok = true;
  if (found < 1) {
    for (const char* sql : kSchemaV1) ok = ok && exec(QString::fromLatin1(sql));
  }
  // Later layouts add their steps here, each from the version before.
  if (ok && found != kSchemaVersion) {
    ok = exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
  }
  if (ok && exec(QStringLiteral("COMMIT"))) return true;
  const RecordFault fault = fault_;
  const QString detail = faultDetail_;
  exec(QStringLiteral("ROLLBACK"));
  return fail(fault, detail);
}

std::optional<qint64> RecordStore::addRun(const RunStart& run) {
  if (statements_ == nullptr) {
    fail(RecordFault::Other, QStringLiteral("not open"));
    return std::nullopt;
  }
  QSqlQuery& q = statements_->insertRun;
  q.bindValue(0, run.startedAt);
  q.bindValue(1, static_cast<int>(run.options.kind));
  q.bindValue(2, run.options.withWhole);
  q.bindValue(3, run.options.level);
  q.bindValue(4, run.problemLimit);
  q.bindValue(5, run.continued ? 1 : 0);
  if (!exec(q)) return std::nullopt;
  const qint64 id = q.lastInsertId().toLongLong();
  q.finish();
  return id;
}

bool RecordStore::addAnswer(qint64 runId, const AnswerRow& a) {
  if (statements_ == nullptr) return fail(RecordFault::Other, QStringLiteral("not open"));
  Statements& s = *statements_;
  const bool done = a.outcome == RecordedOutcome::Correct || a.outcome == RecordedOutcome::Revealed;
  if (!exec(s.begin)) return false;
  QSqlQuery& q = s.insertAnswer;
  const Problem& p = a.problem;
  int i = 0;
  for (const QVariant& value :
       {QVariant(runId), QVariant(a.problemNo), QVariant(p.whole1), QVariant(p.den1),
        QVariant(p.num1), QVariant(p.whole2), QVariant(p.den2), QVariant(p.num2),
        QVariant(a.expected.whole), QVariant(a.expected.den), QVariant(a.expected.num),
        QVariant(text(a.typedWhole)), QVariant(text(a.typedDenominator)),
        QVariant(text(a.typedNumerator)),
        QVariant(QString::fromLatin1(outcomeName(a.outcome))), QVariant(a.firstTry ? 1 : 0),
        QVariant(a.revealed ? 1 : 0), QVariant(a.at)}) {
    q.bindValue(i++, value);
  }
  bool ok = exec(q);
  if (ok && done) {
    s.markDone.bindValue(0, a.problemNo);
    s.markDone.bindValue(1, runId);
    ok = exec(s.markDone);
  }
  if (ok && exec(s.commit)) return true;
  const RecordFault fault = fault_;
  const QString detail = faultDetail_;
  s.rollback.exec();
  return fail(fault, detail);
}

bool RecordStore::endRun(qint64 runId, qint64 endedAt, int scorePercent) {
  if (statements_ == nullptr) return fail(RecordFault::Other, QStringLiteral("not open"));
  QSqlQuery& q = statements_->endRun;
  q.bindValue(0, endedAt);
  q.bindValue(1, scorePercent);
  q.bindValue(2, runId);
  return exec(q);
}

std::vector<RunSummary> RecordStore::runs() {
  std::vector<RunSummary> result;
  if (!isOpen()) return result;
  QSqlQuery q(QSqlDatabase::database(connectionName_, false));
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral(
          "SELECT id, started_at, ended_at, kind, with_whole, level, problem_limit,"
          " problems_done, score, continued FROM runs ORDER BY started_at DESC, id DESC"))) {
    failFrom(q);
    return result;
  }
  while (q.next()) {
    RunSummary run;
    run.id = q.value(0).toLongLong();
    run.startedAt = q.value(1).toLongLong();
    if (!q.isNull(2)) run.endedAt = q.value(2).toLongLong();
    run.options = optionsFrom(q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt());
    run.problemLimit = q.value(6).toInt();
    run.problemsDone = q.value(7).toInt();
    if (!q.isNull(8)) run.score = q.value(8).toInt();
    run.continued = q.value(9).toInt() != 0;
    result.push_back(run);
  }
  return result;
}

bool RecordStore::forEachAnswer(const std::function<void(const AnswerSummary&)>& callback) {
  if (!isOpen()) return true;
  QSqlQuery q(QSqlDatabase::database(connectionName_, false));
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral(
          "SELECT run_id, problem_no, whole1, den1, num1, whole2, den2, num2, expected_whole,"
          " expected_den, expected_num, typed_whole, typed_denominator, typed_numerator,"
          " outcome, first_try, revealed, answered_at FROM answers ORDER BY run_id, id"))) {
    return failFrom(q);
  }
  AnswerSummary a;
  while (q.next()) {
    a.runId = q.value(0).toLongLong();
    AnswerRow& r = a.row;
    r.problemNo = q.value(1).toInt();
    r.problem = {q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(),
                 q.value(5).toInt(), q.value(6).toInt(), q.value(7).toInt()};
    r.expected = {q.value(8).toInt(), q.value(9).toInt(), q.value(10).toInt()};
    r.typedWhole = q.value(11).toString();
    r.typedDenominator = q.value(12).toString();
    r.typedNumerator = q.value(13).toString();
    r.outcome = outcomeFrom(q.value(14).toString());
    r.firstTry = q.value(15).toInt() != 0;
    r.revealed = q.value(16).toInt() != 0;
    r.at = q.value(17).toLongLong();
    callback(a);
  }
  if (q.lastError().isValid()) return failFrom(q);
  return true;
}

std::vector<RecordStore::Progress> RecordStore::unfinishedProgress() {
  std::vector<Progress> result;
  if (!isOpen()) return result;
  QSqlQuery q(QSqlDatabase::database(connectionName_, false));
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral(
          "SELECT a.run_id, sum(a.first_try AND a.outcome = 'correct'), max(a.answered_at)"
          " FROM runs r JOIN answers a ON a.run_id = r.id WHERE r.ended_at IS NULL"
          " GROUP BY a.run_id"))) {
    failFrom(q);
    return result;
  }
  while (q.next()) {
    result.push_back({q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toLongLong()});
  }
  return result;
}

bool RecordStore::forEachAnswerOf(qint64 runId,
                                  const std::function<void(const AnswerRow&)>& callback) {
  if (!isOpen()) return true;
  QSqlQuery q(QSqlDatabase::database(connectionName_, false));
  q.setForwardOnly(true);
  q.prepare(QStringLiteral(
      "SELECT problem_no, whole1, den1, num1, whole2, den2, num2, expected_whole,"
      " expected_den, expected_num, typed_whole, typed_denominator, typed_numerator,"
      " outcome, first_try, revealed, answered_at FROM answers WHERE run_id = ? ORDER BY id"));
  q.bindValue(0, runId);
  if (!q.exec()) return failFrom(q);
  AnswerRow r;
  while (q.next()) {
    r.problemNo = q.value(0).toInt();
    r.problem = {q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                 q.value(4).toInt(), q.value(5).toInt(), q.value(6).toInt()};
    r.expected = {q.value(7).toInt(), q.value(8).toInt(), q.value(9).toInt()};
    r.typedWhole = q.value(10).toString();
    r.typedDenominator = q.value(11).toString();
    r.typedNumerator = q.value(12).toString();
    r.outcome = outcomeFrom(q.value(13).toString());
    r.firstTry = q.value(14).toInt() != 0;
    r.revealed = q.value(15).toInt() != 0;
    r.at = q.value(16).toLongLong();
    callback(r);
  }
  if (q.lastError().isValid()) return failFrom(q);
  return true;
}

namespace {

// Renames the record and its side files to <path>.<tag>-<time>.
std::optional<QString> moveAside(const QString& path, const QString& tag, qint64 now) {
  const QString stamp =
      QDateTime::fromMSecsSinceEpoch(now).toString(QStringLiteral("yyyyMMdd-HHmmss"));
  const QString base = path + QLatin1Char('.') + tag + QLatin1Char('-') + stamp;
  QString aside = base;
  for (int n = 2; QFileInfo::exists(aside); ++n) {
    aside = base + QLatin1Char('-') + QString::number(n);
  }
  if (!QFile::rename(path, aside)) return std::nullopt;
  // The journal files belong to the file and go with it: the -wal may hold
  // the last answers committed, and a -wal left behind would be taken as the
  // journal of the fresh file.
  for (const QString& suffix : kSideSuffixes) {
    if (QFileInfo::exists(path + suffix)) QFile::rename(path + suffix, aside + suffix);
  }
  return aside;
}

bool fileId(const QString& path, quint64& device, quint64& inode) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  device = static_cast<quint64>(st.st_dev);
  inode = static_cast<quint64>(st.st_ino);
  return true;
}

}  // namespace

std::optional<QString> RecordStore::setAside(const QString& path, qint64 now) {
  return moveAside(path, QStringLiteral("broken"), now);
}

std::optional<QString> RecordStore::clearAside(const QString& path, qint64 now) {
  if (!QFileInfo::exists(path)) return std::nullopt;
  {
    // Folds the -wal into the file first, where it can, so that the cleared
    // copy is whole in itself; the -wal goes along in any case.
    RecordStore store;
    if (store.openConnection(path, false)) {
      store.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
  }
  return moveAside(path, QStringLiteral("cleared"), now);
}

bool RecordStore::movedAway() const {
  if (!isOpen() || inode_ == 0) return false;
  quint64 device = 0;
  quint64 inode = 0;
  if (!fileId(path_, device, inode)) return true;
  return device != device_ || inode != inode_;
}

}  // namespace tavik
