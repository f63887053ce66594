// SPDX-License-Identifier: GPL-3.0-or-later
// Makes a class of handed-in records with the real recorder, for the
// benchmark and the screenshots:
//   class_fixture_maker OUT_DIR CHILDREN ANSWERS_EACH [SEED]
// Each child practises over the last 20 days, several kinds, with a
// first-try rate of their own; some stopped practising two weeks ago.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "record/record_export.h"
#include "tests/classroom/class_fixture.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: class_fixture_maker OUT_DIR CHILDREN ANSWERS_EACH [SEED]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const int children = QString::fromLatin1(argv[2]).toInt();
  const int each = QString::fromLatin1(argv[3]).toInt();
  const std::uint64_t seed = argc > 4 ? QString::fromLatin1(argv[4]).toULongLong() : 1;
  QDir().mkpath(out);
  QTemporaryDir work;
  static const char* const kNames[] = {
      "あおい", "はると", "ゆい", "そうた", "ひな", "れん", "めい", "ゆうと", "さくら", "いつき",
      "りん", "こうき", "ほのか", "たくみ", "みお", "しょう", "あかり", "だいち", "ことね", "けんた",
      "ゆな", "りく", "まこ", "かいと", "なな", "しゅん", "えま", "たいが", "ゆず", "あらた",
      "ちひろ", "こはく", "のあ", "そら", "いろは", "ひなた", "つむぎ", "はやと", "みつき", "ゆうま"};
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  tavik::Random random(seed);
  for (int c = 0; c < children; ++c) {
    std::vector<tavik::testing::PracticeStep> steps;
    const int skill = 55 + static_cast<int>(random(45));  // first-try percent
    const bool idle = c % 9 == 4;
    const qint64 last = idle ? now - 16 * 86'400'000LL : now - 3600'000LL;
    const qint64 span = 20 * 86'400'000LL;
    const qint64 step = std::max<qint64>(1000, span / std::max(1, each));
    for (int i = 0; i < each; ++i) {
      const int kind = static_cast<int>((i / 40 + c) % tavik::kProblemKindCount);
      const int weak = (kind == c % tavik::kProblemKindCount) ? 25 : 0;
      const bool right = static_cast<int>(random(100)) < skill - weak;
      const qint64 at = last - span + i * step;
      steps.push_back({{tavik::problemKindFromIndex(kind), (i / 200) % 2, (i / 400) % 2}, right, at});
    }
    const QString record = work.filePath(QStringLiteral("r%1.sqlite").arg(c));
    if (!tavik::testing::recordPractice(record, steps, seed + static_cast<std::uint64_t>(c))) return 1;
    const QString name = QString::fromUtf8(kNames[c % 40]);
    const QString id = QStringLiteral("%1-%2").arg(seed, 8, 16, QLatin1Char('0')).arg(c, 4, 10, QLatin1Char('0'));
    const QString file = QDir(out).filePath(tavik::exportFileName(name, id, QDate::currentDate().toString(Qt::ISODate)));
    if (const auto failure = tavik::exportRecord(record, id, name, QStringLiteral("bench"), now, file)) {
      std::fprintf(stderr, "%s\n", failure->detail.toLocal8Bit().constData());
      return 1;
    }
  }
  return 0;
}
