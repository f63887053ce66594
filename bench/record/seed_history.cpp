// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a made-up learning history into a record file, for the benchmarks
// and for looking at the record window:
//
//   tavik_record_seed <file> <runs> <answers per run> <days>
//
// The runs are spread evenly over the last <days> days, the kinds in turn,
// the scores rising over time with some scatter; every run but the newest
// is finished. One transaction: a million answers take seconds.
#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <random>

#include "record/record_store.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 5) {
    std::fprintf(stderr, "usage: tavik_record_seed <file> <runs> <answers per run> <days>\n");
    return 2;
  }
  const QString path = args[1];
  const int runs = args[2].toInt();
  const int perRun = args[3].toInt();
  const int days = args[4].toInt();
  {
    tavik::RecordStore store;  // makes the file and its layout
    if (!store.open(path)) {
      std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(store.faultDetail()));
      return 1;
    }
  }
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
    db.setDatabaseName(path);
    if (!db.open()) return 1;
    QSqlQuery q(db);
    q.exec(QStringLiteral("BEGIN"));
    QSqlQuery run(db);
    run.prepare(QStringLiteral(
        "INSERT INTO runs (started_at, kind, with_whole, level, problem_limit, continued,"
        " problems_done, ended_at, score, uid) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"));
    QSqlQuery answer(db);
    answer.prepare(QStringLiteral(
        "INSERT INTO answers (run_id, problem_no, whole1, den1, num1, whole2, den2, num2,"
        " expected_whole, expected_den, expected_num, typed_whole, typed_denominator,"
        " typed_numerator, outcome, first_try, revealed, answered_at, uid)"
        " VALUES (?, ?, 0, 7, 2, 0, 7, 3, 0, 7, 5, '', '7', ?, ?, ?, 0, ?, ?)"));
    std::mt19937 random(7);
    std::normal_distribution<double> scatter(0, 12);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 span = static_cast<qint64>(days) * 24 * 3600 * 1000;
    for (int r = 0; r < runs; ++r) {
      const qint64 start = now - span + span * r / std::max(runs, 1);
      const int kind = r % 7;
      const bool last = r == runs - 1;
      const double progress = static_cast<double>(r) / std::max(runs - 1, 1);
      const int score = std::clamp(static_cast<int>(45 + 45 * progress + scatter(random)), 0, 100);
      for (const QVariant& v : {QVariant(start), QVariant(kind), QVariant(r / 7 % 2),
                                QVariant(r / 14 % 2), QVariant(perRun),
                                QVariant(last ? perRun / 2 : perRun),
                                last ? QVariant() : QVariant(start + 20'000LL * perRun),
                                last ? QVariant() : QVariant(score),
                                QVariant(tavik::RecordStore::newUid())}) {
        run.addBindValue(v);
      }
      if (!run.exec()) return 1;
      const qint64 id = run.lastInsertId().toLongLong();
      for (int a = 1; a <= perRun; ++a) {
        const bool right = static_cast<int>(random() % 100) < score;
        answer.addBindValue(id);
        answer.addBindValue(a);
        answer.addBindValue(right ? QStringLiteral("5") : QStringLiteral("4"));
        answer.addBindValue(right ? QStringLiteral("correct") : QStringLiteral("wrong"));
        answer.addBindValue(1);
        answer.addBindValue(start + 20'000LL * a);
        answer.addBindValue(tavik::RecordStore::newUid());
        if (!answer.exec()) return 1;
      }
    }
    if (!q.exec(QStringLiteral("COMMIT"))) return 1;
    q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
  }
  QSqlDatabase::removeDatabase(QStringLiteral("seed"));
  {
    // Opened as the program opens it: the にがて tables, out of step with the
    // answers written above, are folded afresh from them.
    tavik::RecordStore store;
    if (!store.open(path)) return 1;
  }
  std::printf("%d runs, %lld answers in %s\n", runs, static_cast<long long>(runs) * perRun,
              qPrintable(path));
  return 0;
}
