// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/command_error.h"

namespace tavik {
namespace {

// The path of the file being staged, for the signal handler, which may only
// call async-signal-safe functions.
std::array<char, 4096> stagedPath{};
volatile std::sig_atomic_t staging = 0;

constexpr std::array<int, 4> kFatalSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

extern "C" void removeStagedAndDie(int signal) {
  if (staging != 0) unlink(stagedPath.data());
  std::signal(signal, SIG_DFL);
  raise(signal);
}

void watchSignals(const std::string& path) {
  std::snprintf(stagedPath.data(), stagedPath.size(), "%s", path.c_str());
  staging = 1;
  for (int signal : kFatalSignals) {
    struct sigaction action {};
    action.sa_handler = removeStagedAndDie;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

void unwatchSignals() {
  staging = 0;
  for (int signal : kFatalSignals) std::signal(signal, SIG_DFL);
}

mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666) & ~mask;
}

}  // namespace

std::string systemError(const std::string& what, int error) {
  return what + ": " + std::strerror(error);
}

StagedFile::StagedFile(const std::string& folder, const std::string& shownName) {
  std::string pattern = folder;
  if (pattern.empty()) pattern = ".";
  if (pattern.back() != '/') pattern += '/';
  pattern += ".tavik-worksheet.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // Block the signals between making the file and recording its name, so
  // that no signal can leave it behind unrecorded.
  sigset_t fatal;
  sigset_t previous;
  sigemptyset(&fatal);
  for (int signal : kFatalSignals) sigaddset(&fatal, signal);
  sigprocmask(SIG_BLOCK, &fatal, &previous);
  const int fd = mkstemp(name.data());
  const int error = errno;
  if (fd >= 0) {
    close(fd);
    path_ = name.data();
    watchSignals(path_);
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (fd < 0) throw CommandError(systemError(shownName, error));
}

StagedFile::~StagedFile() {
  if (!committed_) unlink(path_.c_str());
  unwatchSignals();
}

void StagedFile::commit(const std::string& destination, bool replace) {
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw CommandError(systemError(path_, errno));
  const bool synced = fchmod(fd, newFileMode()) == 0 && fsync(fd) == 0;
  const int error = errno;
  close(fd);
  if (!synced) throw CommandError(systemError(destination, error));

  if (replace) {
    if (rename(path_.c_str(), destination.c_str()) != 0)
      throw CommandError(systemError(destination, errno));
  } else if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) !=
             0) {
    // A file system without RENAME_NOREPLACE: a hard link cannot replace
    // anything either.
    if (errno != EINVAL) throw CommandError(systemError(destination, errno));
    if (link(path_.c_str(), destination.c_str()) != 0)
      throw CommandError(systemError(destination, errno));
    unlink(path_.c_str());
  }
  committed_ = true;
}

void StagedFile::copyTo(int out) {
  const int in = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throw CommandError(systemError(path_, errno));
  std::array<char, 1 << 16> buffer{};
  for (;;) {
    const ssize_t got = read(in, buffer.data(), buffer.size());
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      close(in);
      throw CommandError(systemError(path_, error));
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        close(in);
        throw CommandError(systemError("標準出力 (standard output)", error));
      }
      done += put;
    }
  }
  close(in);
}

}  // namespace tavik
