// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/record_command.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/command_error.h"
#include "cli/staged_file.h"
#include "record/practice_recorder.h"
#include "record/record_export.h"

namespace tavik {
namespace {

constexpr const char* kPrefix = "tavik record: ";

constexpr const char* kHelp =
    "使い方 (usage): tavik record export -o DIR|FILE [--force]\n"
    "  きろくを 先生に わたす ファイルに する (the record as a file to hand to the teacher)\n"
    "  -o DIR     DIR に <名前>-<年-月-日>.tavikrecord を つくる\n"
    "             (writes <name>-<yyyy-mm-dd>.tavikrecord into DIR)\n"
    "  -o FILE    その名前で つくる (writes FILE)\n"
    "  --force    FILE が あれば 置きかえる (replaces an existing FILE)\n";

std::string local(const QString& text) { return text.toLocal8Bit().toStdString(); }

void printError(const std::string& line) { std::fprintf(stderr, "%s%s\n", kPrefix, line.c_str()); }

int usage(const std::string& line) {
  printError(line);
  std::fprintf(stderr, "%s", kHelp);
  return 2;
}

// The name the account shows (the first field of its GECOS entry), else
// its login name.
QString accountName() {
  if (const passwd* entry = getpwuid(geteuid())) {
    const QString gecos = QString::fromLocal8Bit(entry->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
    if (!gecos.isEmpty()) return gecos;
    return QString::fromLocal8Bit(entry->pw_name);
  }
  return QStringLiteral("tavik");
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// The rename is on the disk only once the folder is: a stick pulled out
// right after would otherwise lose the new name.
void syncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

struct Options {
  QString output;
  bool force = false;
};

int exportRecordFile(const Options& options) {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  const QString recordPath = PracticeRecorder::defaultPath();
  if (data.isEmpty() || recordPath.isEmpty())
    throw CommandError("データのフォルダが わかりません (no data folder)");
  // The record and the computer each keep an id of their own, so that a
  // teacher's class report knows the child again in every file handed in,
  // from whichever computer.
  const std::optional<QString> childId = keptId(QDir(data).filePath(QStringLiteral("record-id")));
  const std::optional<QString> computerId = keptId(QDir(data).filePath(QStringLiteral("computer-id")));
  if (!childId || !computerId)
    throw CommandError(local(data) + ": " + systemReason(errno != 0 ? errno : EACCES));
  const QString name = accountName();
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  const QString day = QDateTime::fromMSecsSinceEpoch(now).date().toString(Qt::ISODate);

  const QFileInfo given(options.output);
  QString destination;
  bool replace = options.force;
  if (given.isDir()) {
    QDir folder(given.absoluteFilePath());
    destination = folder.filePath(exportFileName(name, *childId, day));
    if (QFileInfo::exists(destination)) {
      // The same child again today: the newer snapshot replaces the older.
      // Another child's file of the same name stays.
      const std::optional<ExportInfo> there = readExportInfo(destination);
      if (there && there->childId == *childId) replace = true;
      else destination = folder.filePath(exportFileName(name, *childId, day, true));
      if (QFileInfo::exists(destination)) replace = true;
    }
  } else {
    destination = given.absoluteFilePath();
    if (QFileInfo::exists(destination) && !options.force) {
      throw CommandError(local(options.output) +
                         ": もうあります。置きかえるときは --force をつけてください "
                         "(the file exists; --force replaces it)");
    }
  }
  const std::string target = local(destination);
  const std::string shown = local(given.isDir() ? QDir(options.output).filePath(QFileInfo(destination).fileName())
                                                : options.output);
  StagedFile staged(folderOf(target), shown);
  const QString stagedPath = QString::fromLocal8Bit(staged.path().c_str());
  const std::optional<ExportFailure> failure =
      exportRecord(recordPath, *childId, name, *computerId, now, stagedPath);
  if (failure) {
    QFile::remove(stagedPath + QStringLiteral("-journal"));
    switch (failure->kind) {
      case ExportFailure::Kind::NoRecord:
        throw CommandError(local(recordPath) + ": まだ きろくが ありません (there is no record yet)");
      case ExportFailure::Kind::Source:
        throw CommandError(local(recordPath) + ": きろくを 読めません (the record cannot be read): " +
                           local(failure->detail));
      case ExportFailure::Kind::Target: {
        // SQLite names a full disk or an I/O error without the system's
        // reason; else the disk is asked again.
        const std::optional<int> error =
            failure->systemError != 0 ? std::optional<int>(failure->systemError) : writeFailure(staged.path());
        std::string line = shown + ": ファイルを 書き終えられませんでした (the file could not be written in full)";
        line += ": " + (error ? systemReason(*error) : local(failure->detail));
        throw CommandError(line);
      }
    }
  }
  staged.commit(target, replace);
  syncFolder(folderOf(target));
  std::printf("%s\n", shown.c_str());
  return 0;
}

}  // namespace

int runRecordCommand(int argc, char* argv[]) {
  if (argc < 3) return usage("export が ありません (missing: export)");
  const std::string verb = argv[2];
  if (verb == "--help" || verb == "-h") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (verb != "export") return usage("\"" + verb + "\": あるのは export だけです (the one action is export)");
  Options options;
  bool haveOutput = false;
  for (int i = 3; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (word == "-o" || word == "--output") {
      if (i + 1 >= argc) return usage(word + " の あとに DIR か FILE が ありません (needs DIR or FILE)");
      options.output = QString::fromLocal8Bit(argv[++i]);
      haveOutput = !options.output.isEmpty();
    } else if (word == "--force") {
      options.force = true;
    } else if (word == "--child" || word == "--all") {
      // This program keeps one record per account: it is that record that goes.
      return usage(word + ": この コンピュータの きろくは ひとつだけです "
                          "(this program keeps one record; leave " + word + " out)");
    } else {
      return usage("\"" + word + "\": その オプションは ありません (unknown option)");
    }
  }
  if (!haveOutput) return usage("-o DIR|FILE が ありません (missing: -o DIR|FILE)");

  int appArgc = 1;
  QCoreApplication app(appArgc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tavik"));
  try {
    return exportRecordFile(options);
  } catch (const CommandError& error) {
    printError(error.what());
    return 1;
  }
}

}  // namespace tavik
