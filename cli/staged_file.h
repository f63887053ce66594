// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace tavik {

// A temporary file that is written in full before anything else sees it: it
// is made in the folder of its destination, so that the finished file can be
// renamed into place in one step, and it is removed if the program ends
// before that, also on SIGINT, SIGTERM and SIGHUP (and SIGPIPE, until Qt
// starts to ignore it; a write to a closed pipe then fails with EPIPE). So a
// half-written PDF never stands under the destination's name.
class StagedFile {
 public:
  // A new empty file in folder. Throws CommandError with the system's
  // reason, naming the file as the user gave it (shownName). First removes
  // the staged files of earlier runs in folder that were killed too hard to
  // remove their own and have not been written to for an hour.
  StagedFile(const std::string& folder, const std::string& shownName);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::string& path() const { return path_; }

  // Gives the file the permissions a new file gets (0666 less the umask),
  // flushes it to the disk and renames it to destination, which must lie in
  // the same folder. An existing destination is replaced only if replace is
  // set; otherwise CommandError, and so on any failure.
  void commit(const std::string& destination, bool replace);

  // Writes the file to the descriptor (standard output) and removes it.
  void copyTo(int fd);

 private:
  std::string path_;
  bool committed_ = false;
};

// Why a file that was being written came out short, when the writer keeps
// the error to itself (Qt's PDF writer, SQLite): the same write is tried
// again at the end of the file, and its errno (a full disk, a stick pulled
// out) is the answer; the file is cut back to its length afterwards.
// Nothing when that write succeeds.
std::optional<int> writeFailure(const std::string& path);

}  // namespace tavik
